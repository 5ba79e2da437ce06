#pragma once
// An on-screen button that holds a named button ("Fire") while a finger
// presses it: down on press, held until that finger (or the last of
// several) lifts, wherever it has slid to. Put it on a UI object with a
// RectTransform and a Graphic (what is touched), under a ControlSet.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"
#include "platform/input/ButtonState.h"
#include "platform/input/TouchControl.h"

namespace rifle {

class TouchButton : public TouchControl<TouchButton> {
public:
    std::string buttonName = "Fire";

    // This frame's state (sampled with the rest of input).
    ButtonState& state() { return state_; }
    const ButtonState& state() const { return state_; }
    // Lets go of every finger (when switched off).
    void Release();

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;

    static void Describe(TypeInfo<TouchButton>& t);

private:
    ButtonState state_;
    int fingers_ = 0;
};

}  // namespace rifle
