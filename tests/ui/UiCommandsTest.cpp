// The driver's UI commands: they act as a player would, and say exactly
// why when they cannot.

#include "ui/Probe.h"
#include "ui/UiFixture.h"
#include "platform/automation/Automation.h"
#include "platform/input/TouchInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"

using namespace rifle;

namespace {

// Loads one scene for each test, in which Mission's Probe records what the widget bindings call,
// so a test can check both a command's reply and its effect on the game.
class UiCommandsTest : public UiFixture {
protected:
    void SetUp() override {
        // Must run first: it starts the engine that LoadScene needs.
        UiFixture::SetUp();
        // Builds the listener list for a value binding as JSON text to be spliced into the scene.
        // The operation name goes in unescaped, so it has to be a plain name that Probe describes.
        auto bind = [](const char* op) {
            return std::string(R"([{"target": "/Mission", "component": "Probe", "operation": ")") + op + R"(", "arg": "$value"}])";
        };
        // The order and gaps matter. Shop is inactive and precedes Pause, so a search for btnBack
        // meets the hidden button first. Volume states no range and relies on the default 0..1,
        // and Stick's radius of 100 makes drag distances read as hundredths of an axis.
        LoadScene(std::string(R"({"objects": [
            {"name": "Mission", "components": [{"type": "Probe"}]},
            {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
                {"name": "Shop", "active": false, "children": [
                    {"name": "btnBack", "components": [{"type": "Button"}]},
                    {"name": "btnHidden", "components": [{"type": "Button"}]}]},
                {"name": "Pause", "children": [
                    {"name": "btnBack", "components": [{"type": "Button", "onClick": [
                        {"target": "/Mission", "component": "Probe", "operation": "Named", "arg": "$name"}]}]},
                    {"name": "btnLocked", "components": [{"type": "Button", "interactable": false}]},
                    {"name": "btnOff", "components": [{"type": "Button", "enabled": false}]},
                    {"name": "Title", "components": [{"type": "Text", "text": "Paused"}]},
                    {"name": "Volume", "components": [{"type": "Slider", "onValueChanged": )") + bind("Value") + R"(}]},
                    {"name": "Quality", "components": [{"type": "Dropdown", "options": ["Low", "High"], "onValueChanged": )" +
                  bind("Value") + R"(}]},
                    {"name": "Stick", "components": [
                        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [200, 200]},
                        {"type": "TouchJoystick", "radius": 100}]}]}]},
            {"name": "Sign", "components": [{"type": "TextMesh", "text": "EXIT"}]}]})");
        mission = Get<Probe>("Mission");
    }
    Json Run(const Json& cmd) { return Automation::Execute(cmd); }
    // For commands that must fail. A reply without an error text yields an empty string, so the
    // caller's comparison fails with a readable message.
    std::string ErrorOf(const Json& cmd) {
        Json r = Run(cmd);
        EXPECT_FALSE(r["ok"].get<bool>()) << r.dump();
        return r.value("error", "");
    }
    Probe* mission = nullptr;
};

// With several objects of the same name, click passes over those a player couldn't press and
// replies with the path of the one it did press.
TEST_F(UiCommandsTest, ClickPressesTheFirstButtonAPlayerCouldPress) {
    Json r = Run({{"op", "click"}, {"name", "btnBack"}});
    ASSERT_TRUE(r["ok"].get<bool>()) << r.dump();
    EXPECT_EQ(r["value"], "/Canvas/Pause/btnBack");  // the hidden one in the shop comes first but is skipped
    EXPECT_EQ(mission->calls, (std::vector<std::string>{"Named:btnBack"}));

    // When no candidate can be pressed, the error gives the reason. For a hidden button it names
    // the inactive ancestor, here /Canvas/Shop, since the button itself is active. An object
    // without a Button reads differently from a name that isn't in the scene.
    const std::pair<const char*, const char*> cases[] = {
        {"btnHidden", "Button /Canvas/Shop/btnHidden is hidden (/Canvas/Shop is inactive)"},
        {"btnLocked", "Button /Canvas/Pause/btnLocked is not interactable"},
        {"btnOff", "Button /Canvas/Pause/btnOff is disabled"},
        {"Title", "no Button named 'Title'"},
        {"btnNowhere", "no object named 'btnNowhere'"},
    };
    for (auto [name, want] : cases) EXPECT_EQ(ErrorOf({{"op", "click"}, {"name", name}}), want);
    // Still just the call from btnBack: the refused clicks added none.
    EXPECT_EQ(mission->calls.size(), 1u);
}

// Both commands reply with the value the widget ends up with, so asking for 3 on a 0..1 slider
// answers 1.0. The repeated commands change nothing and therefore leave no second call on Mission.
TEST_F(UiCommandsTest, SliderAndDropdownNotifyOnlyOnChange) {
    EXPECT_EQ(Run({{"op", "slider"}, {"name", "Volume"}, {"value", 3}})["value"], 1.0);  // clamped to its range
    Run({{"op", "slider"}, {"name", "Volume"}, {"value", 1}});
    EXPECT_EQ(Run({{"op", "dropdown"}, {"name", "Quality"}, {"value", 1}})["value"], 1);
    Run({{"op", "dropdown"}, {"name", "Quality"}, {"value", 1}});
    EXPECT_EQ(mission->calls, (std::vector<std::string>{"Value:1.0", "Value:1"}));

    // Unlike the slider, which clamps, the dropdown command rejects an index past the end. It also
    // takes no option label in place of the index.
    EXPECT_EQ(ErrorOf({{"op", "dropdown"}, {"name", "Quality"}, {"value", 2}}), "option 2 is outside 0..1 of /Canvas/Pause/Quality");
    EXPECT_EQ(ErrorOf({{"op", "dropdown"}, {"name", "Quality"}, {"value", "High"}}), "\"value\" must be an option index");
    EXPECT_EQ(ErrorOf({{"op", "slider"}, {"name", "Title"}, {"value", 1}}), "object '/Canvas/Pause/Title' has no Slider");
    // Hiding Pause comes last because commands on the widgets below it fail from here on.
    Obj("Pause")->SetActive(false);
    EXPECT_EQ(ErrorOf({{"op", "slider"}, {"name", "Volume"}, {"value", 0}}),
              "Slider /Canvas/Pause/Volume is hidden (/Canvas/Pause is inactive)");
}

TEST_F(UiCommandsTest, TextReadsLabelsAndTextMeshes) {
    EXPECT_EQ(Run({{"op", "text"}, {"name", "Title"}})["value"], "Paused");
    EXPECT_EQ(Run({{"op", "text"}, {"name", "Sign"}})["value"], "EXIT");
    Obj("Pause")->SetActive(false);  // reading works on hidden labels
    // Addresses the label by full path instead of by name; both forms find objects.
    EXPECT_EQ(Run({{"op", "text"}, {"path", "/Canvas/Pause/Title"}})["value"], "Paused");
    EXPECT_EQ(ErrorOf({{"op", "text"}, {"name", "Mission"}}), "object '/Mission' has neither a Text nor a TextMesh");
}

// Drags add up while the stick is held: (30, 0) and (20, -40) make (50, -40), which over the
// radius of 100 gives axes of 0.5 and -0.4.
TEST_F(UiCommandsTest, PointerEventsReachTheObjectsHandlers) {
    Run({{"op", "pointer"}, {"name", "Stick"}, {"event", "down"}});
    Run({{"op", "pointer"}, {"name", "Stick"}, {"event", "drag"}, {"dx", 30}, {"dy", 0}});
    Run({{"op", "pointer"}, {"name", "Stick"}, {"event", "drag"}, {"dx", 20}, {"dy", -40}});
    Frames(1);
    EXPECT_NEAR(TouchInput::GetAxis("Horizontal"), 0.5f, 1e-4);
    EXPECT_NEAR(TouchInput::GetAxis("Vertical"), -0.4f, 1e-4);
    Run({{"op", "pointer"}, {"name", "Stick"}, {"event", "up"}});
    // Letting go centres the stick at once; no frame has to run first.
    EXPECT_EQ(TouchInput::GetAxis("Horizontal"), 0);

    EXPECT_EQ(ErrorOf({{"op", "pointer"}, {"name", "Stick"}, {"event", "wiggle"}}),
              "\"event\" must be enter, exit, down, up, click or drag, not 'wiggle'");
    // Title is visible but has just a Text, which takes no pointer events, so the command reports
    // that instead of silently doing nothing.
    EXPECT_EQ(ErrorOf({{"op", "pointer"}, {"name", "Title"}, {"event", "down"}}),
              "object '/Canvas/Pause/Title' has no enabled pointer handler");
    Obj("Pause")->SetActive(false);
    // The pointer command isn't tied to one widget type, so its message says "object" where click
    // and slider name the component.
    EXPECT_EQ(ErrorOf({{"op", "pointer"}, {"name", "Stick"}, {"event", "down"}}),
              "object '/Canvas/Pause/Stick' is hidden (/Canvas/Pause is inactive)");
}

}  // namespace
