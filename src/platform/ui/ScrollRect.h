#pragma once
// A scroll view: dragging moves `content` inside `viewport` (this object's
// own rect when empty) along the enabled axes. Clamped movement keeps the
// content covering the viewport, so the normalised position stays within
// 0..1: 0 shows the content's left (bottom) edge, 1 its right (top) edge.
// Content smaller than the viewport sits at its pivot and reads 0.
// onValueChanged carries the normalised position [x, y] as "$value".

#include "platform/engine/Event.h"
#include "platform/ui/NamedEnum.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"

namespace rifle {

enum class ScrollMovement { Unrestricted, Clamped };
RIFLEMAN_ENUM_NAMES(ScrollMovement, "Unrestricted", "Clamped");

class ScrollRect : public Component, public PointerHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    ScrollMovement movementType = ScrollMovement::Clamped;
    Event onValueChanged;

    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 p);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float x);
    void SetVerticalNormalizedPosition(float y);

    // Moves the content by a screen-pixel delta, as a drag does.
    void ScrollBy(Vec2 screenDelta);

    void LateUpdate() override;
    void OnDrag(const PointerEvent& e) override;
    bool WantsDrag() const override { return true; }

    static void Describe(TypeInfo<ScrollRect>& t);

private:
    RectTransform* view() const;
    float Normalized(int axis) const;
    void SetNormalized(int axis, float t);
    // Moves the content so its screen rect shifts by `screenDelta`.
    void Shift(Vec2 screenDelta);
    void Clamp();
    void Notify(Vec2 before);
};

}  // namespace rifle
