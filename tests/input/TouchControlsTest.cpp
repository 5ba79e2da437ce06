// The on-screen control pack: a stick and a fire button under a control
// set take over those names while the set is active, and give them back
// when it is not.

#include "ui/UiFixture.h"
#include "platform/input/ControlSet.h"
#include "platform/input/TouchButton.h"
#include "platform/input/TouchInput.h"
#include "platform/input/TouchJoystick.h"

using namespace rifle;

namespace {

class TouchControlsTest : public UiFixture {
protected:
    // Stick centred at (200, 200), radius 100; Fire at x 1000..1150.
    void SetUp() override {
        UiFixture::SetUp();
        LoadScene(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Gameplay", "components": [{"type": "ControlSet", "name": "Gameplay"},
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}], "children": [
                {"name": "Stick", "components": [
                    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                     "anchoredPosition": [100, 100], "sizeDelta": [200, 200]},
                    {"type": "Image"}, {"type": "TouchJoystick", "radius": 100, "handle": "/Canvas/Gameplay/Stick/Knob"}],
                 "children": [{"name": "Knob", "components": [{"type": "RectTransform"}]}]},
                {"name": "FireButton", "components": [
                    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                     "anchoredPosition": [1000, 100], "sizeDelta": [150, 150]},
                    {"type": "Image"}, {"type": "TouchButton", "buttonName": "Fire"}]}]}]}]})");
    }
};

TEST_F(TouchControlsTest, StickAxesTakePrecedenceWhileTheSetIsActive) {
    input().SetKey("d", true);
    Touch(0, {200, 200}, true);
    Frames(1);
    EXPECT_EQ(TouchInput::GetAxis("Horizontal"), 0);  // centred stick, although D is held
    EXPECT_GT(Input::GetAxis("Horizontal"), 0);

    const std::pair<Vec2, Vec2> drags[] = {
        {{250, 200}, {0.5f, 0}}, {{200, 120}, {0, -0.8f}}, {{200, 500}, {0, 1}}, {{300, 300}, {0.70710678f, 0.70710678f}}};
    for (auto [at, want] : drags) {
        Touch(0, at, true);
        Frames(1);
        EXPECT_NEAR(TouchInput::GetAxis("Horizontal"), want.x, 1e-4) << at.x << "," << at.y;
        EXPECT_NEAR(TouchInput::GetAxisRaw("Vertical"), want.y, 1e-4) << at.x << "," << at.y;
    }
    EXPECT_NEAR(Get<RectTransform>("Knob")->anchoredPosition.x, 70.710678f, 1e-3);
    EXPECT_EQ(TouchInput::GetAxis("Mouse X"), Input::GetAxis("Mouse X"));  // not the stick's

    Touch(0, {300, 300}, false);
    Frames(1);
    EXPECT_EQ(TouchInput::GetAxis("Horizontal"), 0);
    EXPECT_EQ(Get<RectTransform>("Knob")->anchoredPosition, Vec2(0, 0));

    Obj("Gameplay")->SetActive(false);
    Frames(1);
    EXPECT_FALSE(TouchInput::ProvidesAxis("Horizontal"));
    EXPECT_FLOAT_EQ(TouchInput::GetAxis("Horizontal"), Input::GetAxis("Horizontal"));
    EXPECT_GT(TouchInput::GetAxis("Horizontal"), 0);
    // A disabled set component counts as inactive too.
    Obj("Gameplay")->SetActive(true);
    Get<ControlSet>("Gameplay")->SetEnabled(false);
    EXPECT_FALSE(TouchInput::ProvidesAxis("Horizontal"));
}

// The desktop client's rule: keys, mouse and pad work while the controls show.
TEST_F(TouchControlsTest, CombinedWithDevicesTheLargerAxisAndEitherButtonWin) {
    TouchInput::SetCombineWithDevices(true);
    struct Restore {
        ~Restore() { TouchInput::SetCombineWithDevices(false); }
    } restore;
    input().SetAxis("Horizontal", -0.3f);
    Touch(0, {250, 200}, true);  // the stick at +0.5
    Frames(1);
    EXPECT_NEAR(TouchInput::GetAxis("Horizontal"), 0.5f, 1e-4);
    input().SetAxis("Horizontal", -0.9f);
    Frames(1);
    EXPECT_NEAR(TouchInput::GetAxis("Horizontal"), -0.9f, 1e-4);

    // Fire by the mouse while the on-screen fire button is up, then both.
    input().SetMouseButton(0, true);
    Frames(1);
    EXPECT_TRUE(TouchInput::GetButtonDown("Fire"));
    Touch(1, {1050, 150}, true);
    Frames(1);
    EXPECT_TRUE(TouchInput::GetButton("Fire"));
    input().SetMouseButton(0, false);
    Frames(1);
    EXPECT_FALSE(TouchInput::GetButtonUp("Fire")) << "the on-screen button still holds it";
    EXPECT_TRUE(TouchInput::GetButton("Fire"));
    Touch(1, {1050, 150}, false);
    Frames(1);
    EXPECT_TRUE(TouchInput::GetButtonUp("Fire"));
    EXPECT_FALSE(TouchInput::GetButton("Fire"));
}

TEST_F(TouchControlsTest, TouchButtonHoldsItsNamedButtonAlongsideTheStick) {
    Touch(0, {200, 200}, true);
    Touch(1, {1050, 150}, true);
    Frames(1);
    EXPECT_TRUE(TouchInput::GetButtonDown("Fire"));
    EXPECT_TRUE(TouchInput::GetButton("Fire"));
    EXPECT_FALSE(Input::GetButton("Fire"));  // the engine's own button is untouched
    Touch(0, {250, 200}, true);
    Touch(1, {900, 150}, true);  // sliding off keeps it held
    Frames(1);
    EXPECT_FALSE(TouchInput::GetButtonDown("Fire"));
    EXPECT_TRUE(TouchInput::GetButton("Fire"));
    EXPECT_NEAR(TouchInput::GetAxis("Horizontal"), 0.5f, 1e-4);
    Touch(1, {900, 150}, false);
    Frames(1);
    EXPECT_TRUE(TouchInput::GetButtonUp("Fire"));
    EXPECT_NEAR(TouchInput::GetAxis("Horizontal"), 0.5f, 1e-4);  // the other finger still steers

    // A quick tap still fires for one frame.
    Touch(1, {1050, 150}, true);
    Touch(1, {1050, 150}, false);
    Frames(1);
    EXPECT_TRUE(TouchInput::GetButtonDown("Fire"));
    Frames(1);
    EXPECT_TRUE(TouchInput::GetButtonUp("Fire"));
}

TEST_F(TouchControlsTest, HidingTheSetMidPressLeavesNothingHeld) {
    input().SetKey("left ctrl", true);
    Touch(1, {1050, 150}, true);
    Frames(1);
    EXPECT_TRUE(TouchInput::GetButton("Fire"));
    Obj("Gameplay")->SetActive(false);
    Frames(1);
    EXPECT_TRUE(TouchInput::GetButton("Fire"));  // now the keyboard's
    input().SetKey("left ctrl", false);
    Obj("Gameplay")->SetActive(true);
    Frames(1);
    EXPECT_TRUE(TouchInput::ProvidesButton("Fire"));
    EXPECT_FALSE(TouchInput::GetButton("Fire"));
}

}  // namespace

// On the desktop the set stays active, but its widgets are neither drawn nor
// hit while a keyboard, mouse or controller is in use, until a touch.
TEST_F(TouchControlsTest, TheControlsHideWhileTouchIsNotTheDeviceInUse) {
    auto* fire = Get<Image>("FireButton");
    auto* stick = Get<Image>("Stick");
    stick->SetEnabled(false);  // one the scene keeps off stays off
    input().SetTouchInUse(false);
    Frames(1);
    EXPECT_TRUE(Get<ControlSet>("Gameplay")->IsActive());
    EXPECT_FALSE(fire->enabled());
    EXPECT_EQ(ui().RaycastUi({1075, 175}), nullptr);

    input().SetTouchInUse(true);
    Frames(1);
    EXPECT_TRUE(fire->enabled());
    EXPECT_FALSE(stick->enabled());
    EXPECT_EQ(ui().RaycastUi({1075, 175}), Obj("FireButton"));
    Touch(1, {1075, 175}, true);
    Frames(1);
    EXPECT_TRUE(TouchInput::GetButton("Fire"));
}
