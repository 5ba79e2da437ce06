// Scroll views: drags move the content and it never leaves its limits.

#include "ui/Probe.h"
#include "ui/UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollRect.h"

using namespace rifle;

namespace {

class ScrollRectTest : public UiFixture {
protected:
    // A 400x200 horizontal strip at (100, 100) scrolling 1000 units of
    // content (150 high, 10 below the top), with a button (Gun2) on the
    // content at x 500..600.
    void SetUp() override {
        UiFixture::SetUp();
        LoadScene(R"({"objects": [
            {"name": "Shop", "components": [{"type": "Probe"}]},
            {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
                {"name": "Guns", "components": [
                    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                     "anchoredPosition": [100, 100], "sizeDelta": [400, 200]},
                    {"type": "Image"}, {"type": "RectMask"},
                    {"type": "ScrollRect", "content": "/Canvas/Guns/Content", "vertical": false,
                     "onValueChanged": [{"target": "/Shop", "component": "Probe", "operation": "Value", "arg": "$value"}]}],
                 "children": [{"name": "Content", "components": [
                    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 1],
                     "anchoredPosition": [0, -10], "sizeDelta": [1000, -50]}],
                    "children": [{"name": "Gun2", "components": [
                        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                         "anchoredPosition": [500, 50], "sizeDelta": [100, 100]},
                        {"type": "Image"},
                        {"type": "Button", "onClick": [{"target": "/Shop", "component": "Probe", "operation": "Named", "arg": "$name"}]}]}]}]}]}]})");
        scroll = Get<ScrollRect>("Guns");
        content = Get<RectTransform>("Content");
    }
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(ScrollRectTest, DragsMoveTheContentWithinItsLimits) {
    struct Step {
        Vec2 drag;
        float wantX;      // content's anchored x
        float wantNorm;
    };
    const Step steps[] = {
        {{-300, 40}, -300, 0.5f},  // vertical is off: y stays where it was put
        {{-1000, 0}, -600, 1},
        {{-50, 0}, -600, 1},
        {{5000, 0}, 0, 0},
        {{120, 0}, 0, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.drag.x);
        scroll->ScrollBy(s.drag);
        EXPECT_FLOAT_EQ(content->anchoredPosition.x, s.wantX);
        EXPECT_FLOAT_EQ(content->anchoredPosition.y, -10);
        EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), s.wantNorm);
    }
    // Only real moves are reported.
    EXPECT_EQ(Get<Probe>("Shop")->calls, (std::vector<std::string>{"Value:[0.5,0.0]", "Value:[1.0,0.0]", "Value:[0.0,0.0]"}));
}

TEST_F(ScrollRectTest, NormalizedPositionIsKeptWithinZeroAndOne) {
    const std::pair<float, float> cases[] = {{0.25f, -150}, {2, -600}, {-1, 0}};
    for (auto [set, wantX] : cases) {
        scroll->SetHorizontalNormalizedPosition(set);
        EXPECT_FLOAT_EQ(content->anchoredPosition.x, wantX) << set;
    }
    // Content pushed out of bounds by code comes back at the end of the frame.
    content->anchoredPosition.x = 200;
    Frames(1);
    EXPECT_FLOAT_EQ(content->anchoredPosition.x, 0);
}

TEST_F(ScrollRectTest, SwipingAcrossAButtonScrollsWithoutClickingIt) {
    Probe* shop = Get<Probe>("Shop");
    // Gun2 starts at screen x 600..700, outside the 100..500 viewport.
    EXPECT_EQ(ui().RaycastUi({650, 200}), nullptr);
    scroll->ScrollBy({-300, 0});
    shop->calls.clear();
    Touch(0, {350, 200}, true);
    Frames(1);
    Touch(0, {250, 200}, true);
    Frames(1);
    Touch(0, {250, 200}, false);
    Frames(1);
    EXPECT_FLOAT_EQ(content->anchoredPosition.x, -400);
    ASSERT_EQ(shop->calls.size(), 1u);
    EXPECT_EQ(shop->calls[0].rfind("Value:[0.666", 0), 0u) << shop->calls[0];
    // A plain tap on it, where it now is, clicks.
    Touch(0, {250, 200}, true);
    Touch(0, {250, 200}, false);
    Frames(1);
    EXPECT_EQ(shop->calls.back(), "Named:Gun2");
}

}  // namespace
