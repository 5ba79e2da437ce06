/*
 * Counts the fingers on one on-screen button and turns the first press and the last lift into
 * changes of its held state.
 */
#include "platform/input/TouchButton.h"

#include "platform/engine/GameObject.h"
#include "platform/input/InputSystem.h"

namespace rifle {

RIFLEMAN_COMPONENT(TouchButton);

void TouchButton::Describe(TypeInfo<TouchButton>& t) { t.field("buttonName", &TouchButton::buttonName); }

void TouchButton::Release() {
    fingers_ = 0;
    state_.Reset();
}

void TouchButton::OnPointerDown(const PointerEvent&) {
    if (++fingers_ == 1) state_.Press();
}

void TouchButton::OnPointerUp(const PointerEvent&) {
    // The zero check ignores a lift that arrives after Release has cleared the count.
    if (fingers_ > 0 && --fingers_ == 0) state_.Release();
}

}  // namespace rifle
