/*
 * Computes UI rects on demand by walking up the transform parents; no result is cached, so changes
 * to anchors or scale show in the next query. ComputeFrame asks ParentFrame for the enclosing
 * frame, which recurses upwards until a root canvas or the bare screen ends it, and FrameIn then
 * applies one level of layout on the way back down.
 */
#include "platform/ui/RectTransform.h"

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"

namespace rifle {

RIFLEMAN_COMPONENT(RectTransform);

void RectTransform::Describe(TypeInfo<RectTransform>& t) {
    t.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("anchoredPosition", &RectTransform::anchoredPosition)
        .field("sizeDelta", &RectTransform::sizeDelta);
}

namespace {

UiFrame BareScreen() {
    return UiFrame{UiRect{{0, 0}, {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}}, {0, 0}, {1, 1}};
}

// A nested canvas gives null here, so it is laid out like any other rect.
Canvas* RootCanvasOn(const GameObject* go) {
    Canvas* c = go->GetComponent<Canvas>();
    return c && c->isRootCanvas() ? c : nullptr;
}

}  // namespace

// For a parent spanning 0 to 800, anchors and pivot at 0.5, anchoredPosition 10 and sizeDelta 100,
// both anchors land on 400, the pivot on 410, and the rect runs from 360 to 460.
UiFrame RectTransform::FrameIn(const UiFrame& parent) const {
    const UiRect& p = parent.rect;
    Vec2 lo = p.min + anchorMin * p.size;
    Vec2 hi = p.min + anchorMax * p.size;
    Vec2 size = hi - lo + sizeDelta;
    Vec2 pivotAt = lo + (hi - lo) * pivot + anchoredPosition;
    // Starting from the parent's frame carries its accumulated scale down to this rect.
    UiFrame f = parent;
    f.rect = UiRect{pivotAt - size * pivot, size};
    const Vec3& s = transform()->localScale();
    if (s.x != 1 || s.y != 1) f = f.ScaledAbout(pivotAt, Vec2(s.x, s.y));
    return f;
}

UiFrame RectTransform::ParentFrame() const {
    // Ancestors with neither component are skipped.
    for (Transform* p = transform()->parent(); p; p = p->parent()) {
        GameObject* g = p->gameObject();
        if (RectTransform* rt = g->GetComponent<RectTransform>()) return rt->ComputeFrame();
        if (Canvas* c = RootCanvasOn(g)) return c->RootFrame();
    }
    return BareScreen();
}

UiFrame RectTransform::ComputeFrame() const {
    if (Canvas* c = RootCanvasOn(gameObject())) return c->RootFrame();
    return FrameIn(ParentFrame());
}

UiRect RectTransform::GetWorldRect() const {
    UiFrame f = ComputeFrame();
    return f.ToScreen(f.rect);
}

UiRect RectTransform::GetCanvasRect() const {
    UiRect r = GetWorldRect();
    Canvas* c = canvas();
    float s = c ? c->screenScale() : 1.0f;
    return UiRect{r.min / s, r.size / s};
}

Canvas* RectTransform::canvas() const {
    Canvas* c = gameObject()->GetComponentInParent<Canvas>();
    return c ? c->rootCanvas() : nullptr;
}

}  // namespace rifle
