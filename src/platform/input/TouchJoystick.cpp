/*
 * Turns one finger's place on the screen into a two-axis value and moves the knob to match. A
 * press claims the stick and is measured at once, drags count only from the claiming finger, and
 * its lift clears claim and value together.
 */
#include "platform/input/TouchJoystick.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/input/InputSystem.h"

namespace rifle {

RIFLEMAN_COMPONENT(TouchJoystick);

void TouchJoystick::Describe(TypeInfo<TouchJoystick>& t) {
    t.field("horizontalAxis", &TouchJoystick::horizontalAxis)
        .field("verticalAxis", &TouchJoystick::verticalAxis)
        .field("radius", &TouchJoystick::radius)
        .field("deadZone", &TouchJoystick::deadZone)
        .field("handle", &TouchJoystick::handle);
}

float TouchJoystick::AxisValue(std::string_view name) const {
    if (name == horizontalAxis) return value_.x;
    if (name == verticalAxis) return value_.y;
    return 0;
}

void TouchJoystick::Track(Vec2 screenPoint) {
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt || radius <= 0) return;
    Vec2 centre = rt->GetWorldRect().center();
    float radiusPx = radius * rt->ScreenScale().x;
    if (radiusPx <= 0) return;
    // Divided once, by whichever is larger: a far point on a tiny stick
    // still reads as a full push, never as an overflow.
    const Vec2 d = screenPoint - centre;
    const float dist = glm::length(d);
    // An overflowing or NaN distance leaves the last value and the knob as they were.
    if (!std::isfinite(dist)) return;
    const float len = dist / radiusPx;
    // With radiusPx 200, an offset of (300, 400) has length 500 and reads (0.6, 0.8), while (50,
    // 0) reads (0.25, 0).
    Vec2 v = len > 1 ? d / dist : d / radiusPx;
    // Values past the dead zone are not rescaled: with deadZone 0.2 the reading steps from 0
    // straight to 0.2.
    if (len < deadZone) v = Vec2(0, 0);
    value_ = v;
    if (RectTransform* h = handle.get()) h->anchoredPosition = v * radius;
}

void TouchJoystick::Recenter() {
    finger_ = kNoFinger;
    value_ = Vec2(0, 0);
    if (RectTransform* h = handle.get()) h->anchoredPosition = Vec2(0, 0);
}

void TouchJoystick::OnPointerDown(const PointerEvent& e) {
    if (isPressed()) return;  // a second finger does not steal the stick
    finger_ = e.pointerId;
    Track(e.position);
}

void TouchJoystick::OnDrag(const PointerEvent& e) {
    if (e.pointerId == finger_) Track(e.position);
}

void TouchJoystick::OnPointerUp(const PointerEvent& e) {
    if (e.pointerId == finger_) Recenter();
}

}  // namespace rifle
