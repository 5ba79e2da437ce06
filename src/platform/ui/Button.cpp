/*
 * A pointer click and the bindable Press operation take the same path, so both do nothing unless
 * the button is interactable, and both hand its object to onClick.
 */
#include "platform/ui/Button.h"

#include "platform/engine/GameObject.h"

namespace rifle {

RIFLEMAN_COMPONENT(Button);

void Button::Describe(TypeInfo<Button>& t) {
    DescribeSelectable(t);
    t.field("onClick", &Button::onClick).operation("Press", &Button::Press);
}

bool Button::Press() {
    if (!IsInteractable()) return false;
    onClick.Invoke(gameObject());
    return true;
}

void Button::OnPointerClick(const PointerEvent&) { Press(); }

}  // namespace rifle
