#pragma once
// An on-screen stick. Pressing it and dragging moves the stick off its
// rect's centre; the offset over `radius` (canvas units, clamped to the
// unit circle) gives two named axes in -1..1, right and up positive. It
// springs back to 0 when the finger lifts. `handle` (the knob) follows.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"
#include "platform/input/TouchControl.h"
#include "platform/ui/RectTransform.h"

namespace rifle {

class TouchJoystick : public TouchControl<TouchJoystick> {
public:
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    float radius = 100.0f;
    float deadZone = 0.0f;  // fraction of the radius that reads as 0
    Ref<RectTransform> handle;

    Vec2 value() const { return value_; }
    // The named axis; 0 for a name that is not this stick's.
    float AxisValue(std::string_view name) const;
    bool Provides(std::string_view axis) const { return axis == horizontalAxis || axis == verticalAxis; }
    bool isPressed() const { return finger_ != kNoFinger; }

    // Lets go of the finger and springs back (when switched off).
    void Release() { Recenter(); }
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    bool WantsDrag() const override { return true; }

    static void Describe(TypeInfo<TouchJoystick>& t);

private:
    static constexpr int kNoFinger = -1000;
    void Track(Vec2 screenPoint);
    void Recenter();

    Vec2 value_{0, 0};
    int finger_ = kNoFinger;
};

}  // namespace rifle
