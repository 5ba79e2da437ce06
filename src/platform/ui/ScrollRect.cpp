/*
 * Scrolls by moving the content's anchoredPosition, with positions compared as screen rects and
 * converted back in Shift. Drags and normalised setters both end in Shift, then Notify compares
 * the position with the one sampled before the move. ScrollBy also clamps in between, while
 * LateUpdate clamps without notifying.
 */
#include "platform/ui/ScrollRect.h"

#include <cmath>

#include "platform/engine/GameObject.h"

namespace rifle {

RIFLEMAN_COMPONENT(ScrollRect);

void ScrollRect::Describe(TypeInfo<ScrollRect>& t) {
    t.field("content", &ScrollRect::content)
        .field("viewport", &ScrollRect::viewport)
        .field("horizontal", &ScrollRect::horizontal)
        .field("vertical", &ScrollRect::vertical)
        .field("movementType", &ScrollRect::movementType)
        .field("onValueChanged", &ScrollRect::onValueChanged)
        .property("normalizedPosition", &ScrollRect::normalizedPosition, &ScrollRect::SetNormalizedPosition)
        .property("horizontalNormalizedPosition", &ScrollRect::horizontalNormalizedPosition, &ScrollRect::SetHorizontalNormalizedPosition)
        .property("verticalNormalizedPosition", &ScrollRect::verticalNormalizedPosition, &ScrollRect::SetVerticalNormalizedPosition);
}

RectTransform* ScrollRect::view() const {
    if (RectTransform* v = viewport.get()) return v;
    return GetComponent<RectTransform>();
}

// Measures how far the content's low edge lies before the viewport's, as a share of the spare
// length. Content 300 long starting at -50 in a viewport of 100 starting at 0 has 200 to spare and
// reads 0.25. Unrestricted movement can take the result outside 0..1.
float ScrollRect::Normalized(int axis) const {
    RectTransform* c = content.get();
    RectTransform* v = view();
    if (!c || !v) return 0;
    UiRect cr = c->GetWorldRect(), vr = v->GetWorldRect();
    float room = cr.size[axis] - vr.size[axis];
    if (room <= 0) return 0;
    return (vr.min[axis] - cr.min[axis]) / room;
}

Vec2 ScrollRect::normalizedPosition() const { return Vec2(Normalized(0), Normalized(1)); }

void ScrollRect::Shift(Vec2 screenDelta) {
    RectTransform* c = content.get();
    if (!c) return;
    // anchoredPosition is in the parent's units, so at a scale of 2 a 10 pixel delta adds 5. An
    // axis with zero scale is left alone to avoid dividing by zero.
    Vec2 k = c->ScreenScale();
    if (k.x != 0) c->anchoredPosition.x += screenDelta.x / k.x;
    if (k.y != 0) c->anchoredPosition.y += screenDelta.y / k.y;
}

// Inverse of Normalized: with 200 to spare and the viewport at 0, t = 0.25 puts the content's low
// edge at -50. It ignores the horizontal and vertical flags, which limit only ScrollBy and Clamp.
void ScrollRect::SetNormalized(int axis, float t) {
    RectTransform* c = content.get();
    RectTransform* v = view();
    if (!c || !v || std::isnan(t)) return;
    UiRect cr = c->GetWorldRect(), vr = v->GetWorldRect();
    float room = cr.size[axis] - vr.size[axis];
    if (room <= 0) return;
    Vec2 before = normalizedPosition();
    float wantMin = vr.min[axis] - Clamp01(t) * room;
    Vec2 d(0, 0);
    d[axis] = wantMin - cr.min[axis];
    Shift(d);
    Notify(before);
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
    // Each axis notifies separately, so changing both can raise two events, the first with the old
    // y.
    SetNormalized(0, p.x);
    SetNormalized(1, p.y);
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) { SetNormalized(0, x); }
void ScrollRect::SetVerticalNormalizedPosition(float y) { SetNormalized(1, y); }

void ScrollRect::Clamp() {
    RectTransform* c = content.get();
    RectTransform* v = view();
    if (!c || !v || movementType != ScrollMovement::Clamped) return;
    UiRect cr = c->GetWorldRect(), vr = v->GetWorldRect();
    Vec2 d(0, 0);
    for (int axis = 0; axis < 2; ++axis) {
        if (!(axis == 0 ? horizontal : vertical)) continue;  // a fixed axis stays where the designer put it
        // With a viewport of 100, content of 40 and pivot 1, the content starts at 60, flush with
        // the high edge.
        if (cr.size[axis] <= vr.size[axis]) {
            // Too small to scroll: rest at the content's pivot.
            d[axis] = vr.min[axis] + (vr.size[axis] - cr.size[axis]) * c->pivot[axis] - cr.min[axis];
        } else if (cr.min[axis] > vr.min[axis]) {
            // A gap at the low edge is closed by pulling the content back; the next branch does
            // the same at the high edge. Content longer than the viewport cannot have both gaps.
            d[axis] = vr.min[axis] - cr.min[axis];
        } else if (cr.max()[axis] < vr.max()[axis]) {
            d[axis] = vr.max()[axis] - cr.max()[axis];
        }
    }
    if (d != Vec2(0, 0)) Shift(d);
}

void ScrollRect::Notify(Vec2 before) {
    Vec2 now = normalizedPosition();
    if (now != before) onValueChanged.Invoke(gameObject(), ValueTraits<Vec2>::Write(now));
}

void ScrollRect::ScrollBy(Vec2 screenDelta) {
    Vec2 before = normalizedPosition();
    Shift(Vec2(horizontal ? screenDelta.x : 0, vertical ? screenDelta.y : 0));
    // Clamping comes before Notify, so a drag against an edge that is fully undone raises no
    // event.
    Clamp();
    Notify(before);
}

// Content can change size (items added, text relaid); keep it in bounds.
void ScrollRect::LateUpdate() { Clamp(); }

void ScrollRect::OnDrag(const PointerEvent& e) { ScrollBy(e.delta); }

}  // namespace rifle
