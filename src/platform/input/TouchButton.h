#pragma once
// An on-screen button that holds a named button ("Fire") while a finger
// presses it: down on press, held until that finger (or the last of
// several) lifts, wherever it has slid to. Put it on a UI object with a
// RectTransform and a Graphic (what is touched), under a ControlSet.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"
#include "platform/input/ButtonState.h"
#include "platform/input/ControlSet.h"
#include "platform/ui/PointerHandler.h"

namespace rifle {

class TouchButton : public Component, public PointerHandler {
public:
    std::string buttonName = "Fire";

    // This frame's state (sampled with the rest of input).
    ButtonState& state() { return state_; }
    const ButtonState& state() const { return state_; }
    // Taking part now: enabled and active, and its control set (if any) too.
    bool IsLive() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;

    static void Describe(TypeInfo<TouchButton>& t);

private:
    ButtonState state_;
    Ref<ControlSet> set_;
    int fingers_ = 0;
};

}  // namespace rifle
