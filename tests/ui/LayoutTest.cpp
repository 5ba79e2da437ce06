// Rect transforms: where anchors, pivot, position, size and scale put a rect
// on screen, and how the canvas scale modes map canvas units to pixels.

#include "ui/UiFixture.h"

using namespace rifle;

namespace {

using LayoutTest = UiFixture;

// Compares corner and size with a tolerance of a thousandth of a pixel, enough to absorb float
// rounding when a scale such as 1.41421356 is involved. The four checks are non-fatal, so one bad
// edge doesn't hide the others.
void ExpectRect(const UiRect& r, Vec2 min, Vec2 size) {
    EXPECT_NEAR(r.min.x, min.x, 1e-3);
    EXPECT_NEAR(r.min.y, min.y, 1e-3);
    EXPECT_NEAR(r.size.x, size.x, 1e-3);
    EXPECT_NEAR(r.size.y, size.y, 1e-3);
}

// A rect's size is the anchor span times the parent's size, plus the size field. Its lower-left
// corner is the anchor point plus the position, minus pivot times scaled size. For the upper-right
// case x is 1280 - 10 - 1 * 200 = 1070 and y is 720 - 10 - 100 = 610.
TEST_F(LayoutTest, AnchorsPivotAndSizePlaceTheRectInItsParent) {
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, pos, size;
        float scale;
        Vec2 wantMin, wantSize;
    };
    // The stretched case spans the whole 1280x720 parent, so its negative size is an inset: 1280 -
    // 20 = 1260 wide, with the centre pivot sharing the 20 as 10 on either side. Scaling by 2
    // about a centre pivot keeps the centre at (640, 360), so the corner moves out to 640 - 100 =
    // 540.
    const Case cases[] = {
        {"centred point", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, 1, {590, 335}, {100, 50}},
        {"lower-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, 1, {10, 20}, {100, 50}},
        {"upper-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {200, 100}, 1, {1070, 610}, {200, 100}},
        {"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, 1, {10, 20}, {1260, 680}},
        {"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 80}, 1, {0, 0}, {1280, 80}},
        {"pivot at its top-left", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {100, 50}, 1, {640, 310}, {100, 50}},
        {"scaled about the pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, 2, {540, 310}, {200, 100}},
        {"scaled to nothing", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 50}, 0, {640, 360}, {0, 0}},
    };
    GameObject* canvas = MakeCanvas();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RectTransform* rt = MakeRect(c.what, canvas, c.anchorMin, c.anchorMax, c.pivot, c.pos, c.size);
        rt->transform()->SetLocalScale(Vec3(c.scale, c.scale, 1));
        ExpectRect(rt->GetWorldRect(), c.wantMin, c.wantSize);
        // The lower-left corner counts as inside the rect, while a rect scaled to zero size
        // contains nothing, not even its own corner.
        EXPECT_EQ(rt->GetWorldRect().Contains(c.wantMin), c.scale > 0);
    }
}

// Inner is inset by 10 on each side of Panel, hence (110, 110) and 380x180. Badge hangs from
// Inner's upper-right corner at (490, 290), so its 30x30 box starts at (460, 260).
TEST_F(LayoutTest, ChildrenLayOutInsideTheirParentAndShareItsScale) {
    GameObject* canvas = MakeCanvas();
    RectTransform* panel = MakeRect("Panel", canvas, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 200});
    RectTransform* inner = MakeRect("Inner", panel->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20});
    // An object without a rect transform in between passes its parent's rect on.
    GameObject* group = engine().CreateObject("Group");
    group->transform()->SetParent(inner->transform(), false);
    RectTransform* badge = MakeRect("Badge", group, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {30, 30});
    ExpectRect(inner->GetWorldRect(), {110, 110}, {380, 180});
    ExpectRect(badge->GetWorldRect(), {460, 260}, {30, 30});

    // Panel's pivot is its lower-left corner, so halving the scale leaves it at (100, 100) while
    // everything inside shrinks towards that point: the inset of 10 becomes 5, and Badge starts at
    // 295 - 15 = 280.
    panel->transform()->SetLocalScale(Vec3(0.5f, 0.5f, 1));
    ExpectRect(inner->GetWorldRect(), {105, 105}, {190, 90});
    ExpectRect(badge->GetWorldRect(), {280, 180}, {15, 15});
    EXPECT_FLOAT_EQ(badge->ScreenScale().x, 0.5f);
}

// At 1280x1440 the width is 1 times the default reference of 1280x720 and the height 2 times. A
// match of 0 takes the width ratio and 1 the height ratio. Halfway blends their logarithms, giving
// 2 to the power 0.5 = 1.4142, not the plain average of 1.5.
TEST_F(LayoutTest, CanvasScaleModesMapUnitsToPixels) {
    struct Case {
        const char* what;
        int screenW, screenH;
        CanvasScaleMode mode;
        float match;
        float want;
    };
    const Case cases[] = {
        {"twice the reference", 2560, 1440, CanvasScaleMode::ScaleWithScreenSize, 0, 2},
        {"1080p", 1920, 1080, CanvasScaleMode::ScaleWithScreenSize, 0, 1.5f},
        {"tall screen, match width", 1280, 1440, CanvasScaleMode::ScaleWithScreenSize, 0, 1},
        {"tall screen, match height", 1280, 1440, CanvasScaleMode::ScaleWithScreenSize, 1, 2},
        {"tall screen, halfway (log blend)", 1280, 1440, CanvasScaleMode::ScaleWithScreenSize, 0.5f, 1.41421356f},
        {"constant pixel size", 2560, 1440, CanvasScaleMode::ConstantPixelSize, 0, 1.25f},
    };
    GameObject* canvasObj = MakeCanvas();
    Canvas* canvas = canvasObj->GetComponent<Canvas>();
    // Set for the whole table, yet it counts just in the constant pixel size case: the first row
    // still wants 2, not 2 * 1.25.
    canvas->scaleFactor = 1.25f;
    RectTransform* corner = MakeRect("Corner", canvasObj, {1, 0}, {1, 0}, {1, 0}, {0, 0}, {100, 100});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Changes the global screen size, which the fixture's TearDown puts back to 1280x720 for
        // the next test.
        Screen::SetSize(c.screenW, c.screenH);
        canvas->scaleMode = c.mode;
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->screenScale(), c.want, 1e-4);
        // Anchored to the lower-right corner of the screen whatever the scale.
        ExpectRect(corner->GetWorldRect(), {c.screenW - 100 * c.want, 0}, {100 * c.want, 100 * c.want});
        // The canvas rect is in canvas units, so the size stays 100x100 at any scale. At 1080p the
        // corner's x is 1920 / 1.5 - 100 = 1180 units, against 1920 - 150 = 1770 pixels in the
        // world rect.
        ExpectRect(corner->GetCanvasRect(), {c.screenW / c.want - 100, 0}, {100, 100});
    }
}

TEST_F(LayoutTest, RectTransformFieldsLoadFromSceneFiles) {
    LoadScene(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [640, 360]}],
        "children": [{"name": "Bar", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1],
                      "pivot": [0.5, 1], "sizeDelta": [0, 40]}]}]}]})");
    // A 640x360 reference on the 1280x720 screen gives a scale of 2, so the 40 unit bar is 80
    // pixels high. Its pivot is on the top edge, which puts the bottom at 720 - 80 = 640.
    ExpectRect(Get<RectTransform>("Bar")->GetWorldRect(), {0, 640}, {1280, 80});
}

}  // namespace
