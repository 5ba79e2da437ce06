#include "platform/input/TouchButton.h"

#include "platform/engine/GameObject.h"
#include "platform/input/InputSystem.h"

namespace rifle {

RIFLEMAN_COMPONENT(TouchButton);

void TouchButton::Describe(TypeInfo<TouchButton>& t) { t.field("buttonName", &TouchButton::buttonName); }

bool TouchButton::IsLive() const {
    if (!isActiveAndEnabled()) return false;
    ControlSet* s = set_.get();
    return !s || s->IsActive();
}

void TouchButton::OnEnable() {
    set_ = GetComponentInParent<ControlSet>();
    if (InputSystem* s = GetSystem<InputSystem>()) s->Add(this);
}

void TouchButton::OnDisable() {
    // A hidden button must not stay held.
    fingers_ = 0;
    state_.Reset();
    if (InputSystem* s = GetSystem<InputSystem>()) s->Remove(this);
}

void TouchButton::OnPointerDown(const PointerEvent&) {
    if (++fingers_ == 1) state_.Press();
}

void TouchButton::OnPointerUp(const PointerEvent&) {
    if (fingers_ > 0 && --fingers_ == 0) state_.Release();
}

}  // namespace rifle
