#pragma once
// A value between minValue and maxValue (rounded when wholeNumbers), set by
// pressing or dragging along the slider's rect. onValueChanged carries the
// new value as "$value" and runs only when the value really changes. The
// optional fill and handle rects follow the value through their anchors.

#include "platform/engine/Event.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace rifle {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
RIFLEMAN_ENUM_NAMES(SliderDirection, "LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom");

class Slider : public Selectable {
public:
    SliderDirection direction = SliderDirection::LeftToRight;
    bool wholeNumbers = false;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Event onValueChanged;

    float value() const { return value_; }
    // As a player would: clamps, and notifies when the value changes.
    void SetValue(float v);
    // Clamps without notifying (scene files, code that mirrors saved data).
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    void SetMinValue(float v);
    void SetMaxValue(float v);

    void Start() override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    bool WantsDrag() const override { return true; }

    static void Describe(TypeInfo<Slider>& t);

private:
    float Clamped(float v) const;
    void SetFromPointer(Vec2 screenPoint);
    void UpdateVisuals();

    float minValue_ = 0;
    float maxValue_ = 1;
    float value_ = 0;
};

}  // namespace rifle
