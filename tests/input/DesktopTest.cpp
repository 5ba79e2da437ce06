// The desktop's devices and settings: keys and controller buttons press a
// screen button only when a player could, pad sticks and triggers reach the
// named axes and buttons, the arrows, Enter and the controller move and
// press the screens' focus while no on-screen controls are up, and the
// desktop settings clamp, save under keys of their own and rebind keys.

#include "ui/UiFixture.h"
#include "platform/engine/KeyValueStore.h"
#include "platform/input/DesktopControls.h"
#include "platform/input/DesktopSettings.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiNavigator.h"
#include "platform/ui/Toggle.h"

using namespace rifle;

namespace {

class DesktopTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        std::string error;
        ASSERT_TRUE(controls_.LoadFile(std::string(RIFLEMAN_CONTENT_DIR) + "/assets/input/desktop.json", error)) << error;
        // Two pause buttons, as when a HUD and a panel reuse a name; each
        // marks its own flag when pressed.
        // The on-screen controls are up: a mission in play.
        LoadScene(R"({"objects": [{"name": "Touch", "components": [{"type": "ControlSet"}]},
            {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Flags", "children": [
                {"name": "PausedA", "components": [{"type": "Toggle"}]},
                {"name": "PausedB", "components": [{"type": "Toggle"}]}]},
            {"name": "HudA", "children": [{"name": "btnPasue", "components": [{"type": "RectTransform", "anchoredPosition": [-200, 0]}, {"type": "Image"},
                {"type": "Button", "onClick": [{"target": "/Canvas/Flags/PausedA", "component": "Toggle", "operation": "SetIsOn", "arg": true}]}]}]},
            {"name": "HudB", "children": [{"name": "btnPasue", "components": [{"type": "RectTransform", "anchoredPosition": [200, 0]}, {"type": "Image"},
                {"type": "Button", "onClick": [{"target": "/Canvas/Flags/PausedB", "component": "Toggle", "operation": "SetIsOn", "arg": true}]}]}]},
            {"name": "Objective", "active": false, "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                {"type": "Image", "color": [0, 0, 0, 0.6]}]}]}]})");
    }
    bool Paused(const char* flag) { return Get<Toggle>(flag)->isOn(); }
    Button* PauseButton(const char* hud) { return Obj(std::string("/Canvas/") + hud + "/btnPasue")->GetComponent<Button>(); }

    DesktopControls controls_;
};

// Runs every case twice, once through Escape and once through loss of focus, because both must
// choose the same button by the same rules.
TEST_F(DesktopTest, EscapeAndFocusLossPressThePauseButtonOnlyWhenAPlayerCould) {
    struct Case {
        const char* what;
        bool hudAShown, aInteractable, hudBShown, covered;
        const char* pressed;  // flag set, or null
    };
    // The third flag shows or hides HudB and the fourth shows Objective, a full-screen image that
    // comes last under the canvas and so lies over both buttons. In the second case HudA is
    // hidden, so the press has to move on to B; in the last one both buttons are shown and
    // pressable, yet neither flag may change.
    const Case cases[] = {
        {"the first shown button", true, true, true, false, "PausedA"},
        {"a hidden one is skipped", false, true, true, false, "PausedB"},
        {"an unpressable one is skipped", true, false, true, false, "PausedB"},
        {"none a player could press: nothing", false, true, false, false, nullptr},
        {"a panel over them takes the click: nothing", true, true, true, true, nullptr},
    };
    for (const Case& c : cases) {
        for (bool focus : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (focus ? " (focus lost)" : " (escape)"));
            // The buttons only ever switch a flag on, so both are cleared here or a press from the
            // previous pass would still show.
            Get<Toggle>("PausedA")->SetIsOnWithoutNotify(false);
            Get<Toggle>("PausedB")->SetIsOnWithoutNotify(false);
            Obj("HudA")->SetActive(c.hudAShown);
            Obj("HudB")->SetActive(c.hudBShown);
            PauseButton("HudA")->SetInteractable(c.aInteractable);
            Obj("Objective")->SetActive(c.covered);
            std::string path = focus ? controls_.FocusLost() : controls_.KeyPressed("escape");
            // The null test comes first because a std::string must not be built from a null
            // pointer; with no expected flag, both toggles have to read off.
            EXPECT_EQ(Paused("PausedA"), c.pressed && std::string(c.pressed) == "PausedA");
            EXPECT_EQ(Paused("PausedB"), c.pressed && std::string(c.pressed) == "PausedB");
            // The returned path reports whether a button was pressed: empty means none was.
            EXPECT_EQ(path.empty(), c.pressed == nullptr);
        }
    }
    EXPECT_EQ(controls_.KeyPressed("w"), "") << "keys without a screen button press nothing";
}

TEST_F(DesktopTest, ControllerButtonsSticksAndTriggersReachTheNamedInputs) {
    controls_.PadButton(input(), "a", true);
    // A trigger is an analogue axis driving an on/off button: 0.8 has to count as pressed and the
    // later 0.3 as released, though neither is at an end of the range.
    controls_.PadAxis(input(), "righttrigger", 0.8f);
    // The pad reports up as negative while the Vertical axis counts forward as positive, so -1
    // must arrive as +1.
    controls_.PadAxis(input(), "lefty", -1.0f);  // stick pushed up
    Frames(1);
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    EXPECT_TRUE(Input::GetButton("Fire"));
    EXPECT_NEAR(Input::GetAxis("Vertical"), 1.0f, 1e-4);

    controls_.PadButton(input(), "a", false);
    controls_.PadAxis(input(), "righttrigger", 0.3f);
    // The axis must read exactly 0 here, not a small remainder, or a stick that rests slightly off
    // centre would make the player drift.
    controls_.PadAxis(input(), "lefty", 0.1f);  // inside the dead zone
    Frames(1);
    EXPECT_TRUE(Input::GetButtonUp("Jump"));
    EXPECT_TRUE(Input::GetButtonUp("Fire"));
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);

    // Start does what Escape does.
    controls_.PadButton(input(), "start", true);
    // No frame runs between the Start press and this check: the pad button presses the screen
    // button directly instead of waiting for the next input frame.
    EXPECT_TRUE(Paused("PausedA"));

    // The look stick turns like the mouse: up looks up, the dead zone is still.
    controls_.PadAxis(input(), "righty", -1.0f);
    EXPECT_GT(controls_.LookMotion(0.1f).y, 0);
    controls_.PadAxis(input(), "righty", 0.1f);
    EXPECT_EQ(controls_.LookMotion(0.1f), Vec2(0, 0));
}

TEST_F(DesktopTest, ArrowsEnterAndThePadMoveAndPressTheFocusOnlyOnTheScreens) {
    // A panel: two buttons side by side, a third under the first, a slider
    // under that, a back button; a covered button and a hidden one are
    // never focused. Each button counts its presses on a slider of its own.
    auto counter = [](const char* name) {
        return std::string(R"({"name": ")") + name + R"(", "components": [{"type": "RectTransform"}, {"type": "Slider", "minValue": 0, "maxValue": 9, "wholeNumbers": true}]})";
    };
    auto button = [](const char* name, int x, int y, const char* counts) {
        return std::string(R"({"name": ")") + name + R"(", "components": [{"type": "RectTransform", "anchoredPosition": [)" + std::to_string(x) +
               ", " + std::to_string(y) + R"(], "sizeDelta": [100, 40]}, {"type": "Image"}, {"type": "Button", "onClick": [{"target": "/Counts/)" +
               counts + R"(", "component": "Slider", "operation": "SetValue", "arg": 1}]}]})";
    };
    LoadScene(R"({"objects": [{"name": "Touch", "active": false, "components": [{"type": "ControlSet"}]},
        {"name": "Counts", "children": [)" + counter("A") + ", " + counter("B") + ", " + counter("C") + ", " + counter("Back") + R"(]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" +
              button("btnA", -100, 100, "A") + ", " + button("btnB", 100, 100, "B") + ", " + button("btnC", -100, 0, "C") + ", " +
              button("btnBackMenu", 0, -200, "Back") + R"(,
            {"name": "Level", "components": [{"type": "RectTransform", "anchoredPosition": [-100, -100], "sizeDelta": [200, 30]}, {"type": "Image"},
                {"type": "Slider", "minValue": 0, "maxValue": 1, "value": 0.5}]},
            {"name": "Hidden", "active": false, "components": [{"type": "RectTransform", "anchoredPosition": [300, 100]}, {"type": "Image"}, {"type": "Button"}]},
            {"name": "Under", "components": [{"type": "RectTransform", "anchoredPosition": [300, -100], "sizeDelta": [60, 60]}, {"type": "Image"}, {"type": "Button"}]},
            {"name": "Cover", "components": [{"type": "RectTransform", "anchoredPosition": [300, -100], "sizeDelta": [80, 80]}, {"type": "Image"}]}]}]})");
    auto focused = [] {
        Selectable* f = UiNavigator::Focused();
        return f ? f->gameObject()->name : std::string("none");
    };
    auto count = [&](const char* c) { return Get<Slider>(std::string("/Counts/") + c)->value(); };
    ASSERT_TRUE(DesktopControls::Navigating());
    EXPECT_EQ(controls_.KeyPressed("return"), "/Canvas/btnA") << "the first press only focuses the first widget";
    EXPECT_EQ(count("A"), 0);
    const std::pair<const char*, const char*> moves[] = {
        {"right", "btnB"}, {"right", "btnB"}, {"left", "btnA"}, {"down", "btnC"}, {"down", "Level"}, {"down", "btnBackMenu"}, {"up", "Level"},
    };
    for (auto [key, want] : moves) {
        controls_.KeyPressed(key);
        EXPECT_EQ(focused(), want) << key;
    }
    // A focused slider takes left and right as a tenth of its range.
    controls_.KeyPressed("right");
    EXPECT_NEAR(Get<Slider>("/Canvas/Level")->value(), 0.6f, 1e-4);
    EXPECT_EQ(focused(), "Level");
    // Enter presses; the pad's A presses and its B goes back through the Esc list.
    controls_.KeyPressed("up");
    controls_.KeyPressed("return");
    EXPECT_EQ(count("C"), 1);
    controls_.PadButton(input(), "dpright", true);
    EXPECT_EQ(focused(), "btnB") << "nothing level with C to its right: B, up and to the right, is the nearest that way";
    controls_.PadButton(input(), "dpleft", true);
    EXPECT_EQ(focused(), "btnA");
    controls_.PadButton(input(), "a", true);
    EXPECT_EQ(count("A"), 1);
    controls_.PadButton(input(), "b", true);
    EXPECT_EQ(count("Back"), 1);
    // The left stick steps once per push.
    controls_.PadAxis(input(), "lefty", 0.9f);
    controls_.PadAxis(input(), "lefty", 1.0f);
    EXPECT_EQ(focused(), "btnC");
    controls_.PadAxis(input(), "lefty", 0.0f);
    controls_.PadAxis(input(), "lefty", 0.9f);
    EXPECT_EQ(focused(), "Level");
    // In play the same keys and buttons are the game's: no focus moves, A jumps.
    Obj("Touch")->SetActive(true);
    EXPECT_FALSE(DesktopControls::Navigating());
    controls_.KeyPressed("up");
    EXPECT_EQ(focused(), "Level");
    controls_.PadButton(input(), "a", true);
    Frames(1);
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    EXPECT_EQ(count("A"), 1);
}

TEST_F(DesktopTest, SettingsClampSaveUnderTheirOwnKeysAndRebindKeys) {
    // This key shares the store with the desktop settings. It is read back after Save and must
    // still be 7, which shows that the settings write under other keys.
    Prefs().SetInt("senstivity", 7);  // the game's own key
    DesktopSettings s;
    // Values snap to a step as well as being clamped: 1.234 becomes 1.25, and 99 stops at the
    // upper limit of 5.
    s.SetMouseSensitivity(1.234f);
    EXPECT_FLOAT_EQ(s.mouseSensitivity, 1.25f);
    s.SetMouseSensitivity(99);
    EXPECT_FLOAT_EQ(s.mouseSensitivity, 5.0f);
    s.SetWindowMode("sideways");
    EXPECT_EQ(s.windowMode, "windowed");
    s.SetFrameCap(5);
    EXPECT_EQ(s.frameCap, 30);
    s.SetInvertY(true);
    // Sensitivity is 5 at this point and Y is inverted, so (2, 3) becomes (2 * 5, -(3 * 5)) = (10,
    // -15).
    EXPECT_EQ(s.MouseMotion(Vec2(2, 3)), Vec2(10, -15));
    // The setting is the horizontal angle. Half of 91.49 degrees has a tangent of about 1.026;
    // divided by 16/9 that gives 0.577, the tangent of 30 degrees, hence 60 degrees vertical and a
    // scale of 1.
    s.SetFieldOfView(91.49f);  // 60 degrees vertical at 16:9
    EXPECT_NEAR(s.FieldOfViewScale(), 1.0f, 1e-3);
    // Asking for changes also clears the mark, so a second call with nothing altered in between
    // returns false.
    EXPECT_TRUE(s.TakeChanges());
    EXPECT_FALSE(s.TakeChanges());
    s.Save();
    DesktopSettings back = DesktopSettings::Load();
    EXPECT_FLOAT_EQ(back.mouseSensitivity, 5.0f);
    EXPECT_TRUE(back.invertY);
    EXPECT_EQ(back.frameCap, 30);
    EXPECT_EQ(Prefs().GetInt("senstivity"), 7);

    // An action that does not exist is refused. Key names are stored in lower case, so the "F"
    // given next is read back as "f".
    EXPECT_FALSE(s.Rebind("Teleport", "f"));
    ASSERT_TRUE(s.Rebind("Grenade", "F"));
    ASSERT_TRUE(s.Rebind("Fire", "k"));
    s.Apply();
    // The new key, the old key and the mouse button all go down together. Releasing F and the
    // mouse while G stays down then shows whether G still counts.
    input().SetKey("f", true);
    input().SetKey("g", true);
    input().SetMouseButton(0, true);
    Frames(1);
    EXPECT_TRUE(Input::GetButton("Grenade")) << "F throws now";
    EXPECT_TRUE(Input::GetButton("Fire")) << "the mouse button stays on Fire";
    input().SetKey("f", false);
    input().SetMouseButton(0, false);
    Frames(1);
    EXPECT_FALSE(Input::GetButton("Grenade")) << "G no longer does";
    // The test does not call Save after rebinding, so the new key has to reach the store through
    // the rebinding calls themselves.
    EXPECT_EQ(DesktopSettings::Load().bindings.at("Grenade"), "f");

    s.ResetBindings();
    s.Apply();
    // G has been down since before the reset and is not pressed again, so the restored binding
    // must pick up a key that is already held.
    Frames(1);
    EXPECT_TRUE(Input::GetButton("Grenade")) << "G (still held) throws again";
    EXPECT_TRUE(DesktopSettings::Load().bindings.empty());
}

TEST_F(DesktopTest, AReboundKeyLeavesEveryOtherActionAndAxisDirectionsKeepTheirArrows) {
    DesktopSettings s;
    // Q is the first of NextWeapon's keys and Tab another. Taking Q must remove it from
    // NextWeapon, leaving Tab as the key shown, or one press would both jump and change weapon.
    ASSERT_TRUE(s.Rebind("Jump", "q"));        // NextWeapon's first key
    // An axis direction is named by the axis plus a sign, so "Vertical*" and an unknown axis are
    // both refused. Rebinding replaces W but leaves the arrow key working, as the cases below
    // check.
    ASSERT_TRUE(s.Rebind("Vertical+", "Z"));
    EXPECT_FALSE(s.Rebind("Vertical*", "x"));
    EXPECT_FALSE(s.Rebind("Teleport+", "x"));
    s.Apply();
    EXPECT_EQ(s.KeyFor("Jump"), "q");
    EXPECT_EQ(s.KeyFor("NextWeapon"), "tab") << "q left NextWeapon";
    EXPECT_EQ(s.KeyFor("Vertical+"), "z");
    EXPECT_EQ(s.KeyFor("Fire"), "left ctrl") << "the mouse button is not shown as Fire's key";

    struct Case {
        const char* key;
        const char* button;  // held while the key is, or null
        float vertical;
    };
    for (const Case& c : {Case{"q", "Jump", 0}, Case{"tab", "NextWeapon", 0}, Case{"z", nullptr, 1}, Case{"up", nullptr, 1},
                          Case{"w", nullptr, 0}}) {
        input().SetKey(c.key, true);
        Frames(1);
        if (c.button) {
            EXPECT_TRUE(Input::GetButton(c.button)) << c.key;
        }
        if (std::string(c.key) == "q") {
            EXPECT_FALSE(Input::GetButton("NextWeapon")) << "q no longer cycles the guns";
        }
        EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), c.vertical) << c.key;
        // The key is let go and a frame is run so that the next case starts with nothing held.
        input().SetKey(c.key, false);
        Frames(1);
    }

    // Taking a key another rebinding holds sends that action back to its own keys.
    ASSERT_TRUE(s.Rebind("Grenade", "q"));
    // Jump's entry is erased, not left without a key, so Jump falls back to its default, Space.
    // The unrelated Vertical+ entry has to survive in the saved map.
    EXPECT_EQ(s.bindings.count("Jump"), 0u);
    EXPECT_EQ(s.KeyFor("Jump"), "space");
    EXPECT_EQ(DesktopSettings::Load().bindings, (std::map<std::string, std::string>{{"Grenade", "q"}, {"Vertical+", "z"}}));
}

TEST_F(DesktopTest, EveryButtonActionTakesAControllerButtonAndZoomAndUseTakeKeys) {
    DesktopSettings s;
    // Controller buttons: only button actions and real controller buttons.
    EXPECT_EQ(s.PadFor("Jump"), "a");
    EXPECT_EQ(s.PadFor("Zoom"), "lefttrigger");
    EXPECT_EQ(s.PadFor("Use"), "");
    EXPECT_FALSE(s.RebindPad("Vertical+", "dpup"));
    EXPECT_FALSE(s.RebindPad("Jump", "q"));
    ASSERT_TRUE(s.RebindPad("Use", "a"));  // Jump's button
    ASSERT_TRUE(s.RebindPad("Zoom", "Y"));
    EXPECT_EQ(s.PadFor("Use"), "a");
    EXPECT_EQ(s.PadFor("Jump"), "") << "a left Jump";
    EXPECT_EQ(s.PadFor("NextWeapon"), "") << "y left NextWeapon";
    EXPECT_EQ(DesktopSettings::Load().padBindings, (std::map<std::string, std::string>{{"Use", "a"}, {"Zoom", "y"}}));
    controls_.ApplyPadBindings(s.padBindings);
    controls_.PadButton(input(), "a", true);
    controls_.PadButton(input(), "y", true);
    Frames(1);
    EXPECT_TRUE(Input::GetButton("Use"));
    EXPECT_TRUE(Input::GetButton("Zoom"));
    EXPECT_FALSE(Input::GetButton("Jump"));
    EXPECT_FALSE(Input::GetButton("NextWeapon"));
    controls_.PadButton(input(), "a", false);
    controls_.PadButton(input(), "y", false);
    // While a settings page listens, the next controller button is only heard, and keys press nothing.
    DesktopControls::SetListening(true);
    controls_.PadButton(input(), "x", true);
    EXPECT_EQ(controls_.KeyPressed("escape"), "");
    Frames(1);
    EXPECT_FALSE(Input::GetButton("Reload"));
    EXPECT_EQ(DesktopControls::TakeHeardPad(), "x");
    DesktopControls::SetListening(false);
    // Keys: Zoom keeps its mouse button when it takes a key, and Use is rebound like any other.
    ASSERT_TRUE(s.Rebind("Zoom", "v"));
    ASSERT_TRUE(s.Rebind("Use", "f"));
    EXPECT_EQ(s.KeyFor("Zoom"), "v");
    EXPECT_EQ(s.KeyFor("Use"), "f");
    s.ResetBindings();
    EXPECT_TRUE(s.padBindings.empty());
    EXPECT_EQ(s.PadFor("Jump"), "a");
    EXPECT_TRUE(DesktopSettings::Load().padBindings.empty());
}

}  // namespace

// Esc over an open dropdown list closes the list, and only that: the next
// Esc presses the pause button again.
TEST_F(DesktopTest, EscapeClosesAnOpenDropdownListFirst) {
    LoadScene(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Paused", "components": [{"type": "Toggle"}]},
        {"name": "btnPasue", "components": [{"type": "RectTransform", "anchoredPosition": [-300, 0]}, {"type": "Image"},
            {"type": "Button", "onClick": [{"target": "/Canvas/Paused", "component": "Toggle", "operation": "SetIsOn", "arg": true}]}]},
        {"name": "Languages", "components": [{"type": "RectTransform", "anchoredPosition": [300, 0]}, {"type": "Image"},
            {"type": "Dropdown", "list": "/Canvas/Languages/List", "options": ["English", "Deutsch"]}],
         "children": [{"name": "List", "active": false}]}]}]})");
    auto* dd = Get<Dropdown>("Languages");
    dd->Show();
    Frames(1);
    EXPECT_EQ(controls_.KeyPressed("escape"), "/Canvas/Languages");
    EXPECT_FALSE(dd->isExpanded());
    EXPECT_FALSE(Get<Toggle>("Paused")->isOn());
    EXPECT_EQ(controls_.KeyPressed("escape"), "/Canvas/btnPasue");
    EXPECT_TRUE(Get<Toggle>("Paused")->isOn());
}
