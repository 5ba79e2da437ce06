#pragma once
// An on/off switch. A click flips it; onValueChanged carries the new state
// as "$value". `checkmark` is shown while on.

#include "platform/engine/Event.h"
#include "platform/ui/Selectable.h"

namespace rifle {

class Toggle : public Selectable {
public:
    Ref<GameObject> checkmark;
    Event onValueChanged;

    bool isOn() const { return isOn_; }
    // As a player would: notifies when the state changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void Start() override;
    void OnPointerClick(const PointerEvent& e) override;

    static void Describe(TypeInfo<Toggle>& t);

private:
    void ShowCheckmark();
    bool isOn_ = false;
};

}  // namespace rifle
