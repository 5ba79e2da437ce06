#pragma once
// The root of a UI tree. A root canvas covers the screen; its size in
// canvas units comes from the scale mode: ConstantPixelSize uses
// `scaleFactor` screen pixels per unit, ScaleWithScreenSize fits the
// reference resolution to the screen, matching width (0), height (1) or a
// blend in between. Root canvases draw and take hits in sortOrder (higher on
// top), then in the order they were enabled; a canvas nested under another
// is just part of its parent's tree.

#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"
#include "platform/ui/NamedEnum.h"
#include "platform/ui/UiRect.h"

namespace rifle {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };
RIFLEMAN_ENUM_NAMES(CanvasScaleMode, "ConstantPixelSize", "ScaleWithScreenSize");

class Canvas : public Component {
public:
    int sortOrder = 0;
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1280, 720};
    float matchWidthOrHeight = 0.0f;
    float scaleFactor = 1.0f;  // ConstantPixelSize only

    // Screen pixels per canvas unit.
    float screenScale() const;
    // The canvas in its own units.
    Vec2 size() const;
    // The frame its children lay out in (the whole screen).
    UiFrame RootFrame() const;
    bool isRootCanvas() const;
    Canvas* rootCanvas() const;

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeInfo<Canvas>& t);
};

}  // namespace rifle
