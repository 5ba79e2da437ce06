#pragma once
// Layout of a UI object inside its parent's rect: the anchors pick a point
// or a stretch of the parent (0..1 each way), the pivot is the point of this
// rect that anchoredPosition places, and sizeDelta is the size beyond the
// anchors' stretch. Sits next to the object's Transform: the Transform's
// position is not used for layout, its x/y scale is (about the pivot, for
// the whole subtree). A root Canvas object fills the screen whatever its
// own rect transform says.

#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"
#include "platform/ui/UiRect.h"

namespace rifle {

class Canvas;

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    // This rect in screen pixels, for hit testing and drawing.
    UiRect GetWorldRect() const;
    // The same in units of the canvas it sits on.
    UiRect GetCanvasRect() const;
    bool ContainsScreenPoint(Vec2 screenPoint) const { return GetWorldRect().Contains(screenPoint); }
    // Screen pixels per unit of anchoredPosition (and of sizeDelta), per axis.
    Vec2 ScreenScale() const { return ParentFrame().scale; }

    // Layout within a parent frame; ComputeFrame finds the parent itself.
    UiFrame FrameIn(const UiFrame& parent) const;
    UiFrame ComputeFrame() const;
    // The frame of the nearest rect transform or root canvas above, or the
    // bare screen.
    UiFrame ParentFrame() const;
    Canvas* canvas() const;

    void SetAnchors(Vec2 min, Vec2 max) { anchorMin = min; anchorMax = max; }

    static void Describe(TypeInfo<RectTransform>& t);
};

}  // namespace rifle
