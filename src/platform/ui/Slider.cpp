/*
 * Keeps a value between two limits and shows it by moving the anchors of the fill and handle
 * rects. Setters funnel through SetValueWithoutNotify, which clamps and then redraws; SetValue and
 * pointer input compare the value before and after and raise onValueChanged only on a real change.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"

namespace rifle {

RIFLEMAN_COMPONENT(Slider);

// Writing the value property is silent, while the SetValue operation notifies.
void Slider::Describe(TypeInfo<Slider>& t) {
    DescribeSelectable(t);
    // Scene files set fields in this order, so the limits are in place
    // before the value.
    t.field("direction", &Slider::direction)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect)
        .field("onValueChanged", &Slider::onValueChanged)
        .property("minValue", &Slider::minValue, &Slider::SetMinValue)
        .property("maxValue", &Slider::maxValue, &Slider::SetMaxValue)
        .property("value", &Slider::value, &Slider::SetValueWithoutNotify)
        .property("normalizedValue", &Slider::normalizedValue, &Slider::SetNormalizedValue)
        .operation("SetValue", &Slider::SetValue);
}

float Slider::Clamped(float v) const {
    if (std::isnan(v)) v = minValue_;
    // The limits may be given in reverse, but std::clamp requires low before high.
    float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
    float before = value_;
    SetValueWithoutNotify(v);
    if (value_ != before) onValueChanged.Invoke(gameObject(), value_);
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Clamped(v);
    UpdateVisuals();
}

void Slider::SetMinValue(float v) {
    minValue_ = v;
    // Reapplying the value brings it inside the new limit and redraws, as its share of the range
    // has changed.
    SetValueWithoutNotify(value_);
}

void Slider::SetMaxValue(float v) {
    maxValue_ = v;
    SetValueWithoutNotify(value_);
}

float Slider::normalizedValue() const {
    // Equal limits would divide by zero below. Reversed limits still work: from 10 to 0, a value
    // of 2.5 gives 0.75.
    if (maxValue_ == minValue_) return 0;
    return Clamp01((value_ - minValue_) / (maxValue_ - minValue_));
}

void Slider::SetNormalizedValue(float t) { SetValueWithoutNotify(minValue_ + (maxValue_ - minValue_) * Clamp01(t)); }

void Slider::Start() { UpdateVisuals(); }

void Slider::UpdateVisuals() {
    float t = normalizedValue();
    bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    int axis = vertical ? 1 : 0;
    if (RectTransform* fill = fillRect.get()) {
        // At t = 0.25 the fill spans 0 to 0.25 of its parent, or 0.75 to 1 when reversed. Anchors
        // on the other axis keep their settings.
        fill->anchorMin[axis] = reversed ? 1 - t : 0;
        fill->anchorMax[axis] = reversed ? 1 : t;
    }
    if (RectTransform* handle = handleRect.get()) handle->anchorMin[axis] = handle->anchorMax[axis] = reversed ? 1 - t : t;
}

void Slider::SetFromPointer(Vec2 screenPoint) {
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) return;
    UiRect r = rt->GetWorldRect();
    bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    int axis = vertical ? 1 : 0;
    if (r.size[axis] <= 0) return;
    // A rect 200 pixels long starting at 100 turns a pointer at 150 into 0.25, or 0.75 once
    // reversed below. Points past the ends give 0 or 1.
    float t = Clamp01((screenPoint[axis] - r.min[axis]) / r.size[axis]);
    float before = value_;
    SetNormalizedValue(reversed ? 1 - t : t);
    // SetNormalizedValue is silent, so the event is raised here. With whole numbers, small drags
    // that round to the same value stay quiet.
    if (value_ != before) onValueChanged.Invoke(gameObject(), value_);
}

void Slider::OnPointerDown(const PointerEvent& e) {
    // The base call sets the pressed state and tint before the value jumps to the pointer.
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEvent& e) {
    // Uses the pointer's position, not its delta, so the value cannot drift from the pointer.
    if (IsInteractable()) SetFromPointer(e.position);
}

}  // namespace rifle
