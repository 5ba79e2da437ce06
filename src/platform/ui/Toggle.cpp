/*
 * Holds the switch state and keeps the checkmark in step with it. Clicks and SetIsOn notify
 * listeners, while loading a scene value goes through the silent setter.
 */
#include "platform/ui/Toggle.h"

#include "platform/engine/GameObject.h"

namespace rifle {

RIFLEMAN_COMPONENT(Toggle);

void Toggle::Describe(TypeInfo<Toggle>& t) {
    DescribeSelectable(t);
    t.field("checkmark", &Toggle::checkmark)
        .field("onValueChanged", &Toggle::onValueChanged)
        .property("isOn", &Toggle::isOn, &Toggle::SetIsOnWithoutNotify)
        .operation("SetIsOn", &Toggle::SetIsOn);
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    // State and checkmark change before the event runs, so a listener that reads isOn sees the new
    // value.
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(gameObject(), on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowCheckmark();
}

void Toggle::ShowCheckmark() {
    if (GameObject* c = checkmark.get()) c->SetActive(isOn_);
}

// Scene files may set isOn before the checkmark reference.
void Toggle::Start() { ShowCheckmark(); }

void Toggle::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

}  // namespace rifle
