// The driver's input commands: what they set shows from the next frame on.

#include "ui/UiFixture.h"
#include "platform/automation/Automation.h"
#include "platform/input/Input.h"

using namespace rifle;

namespace {

using InputCommandsTest = UiFixture;

// Commands go in through Automation::Execute and are read back through Input. Each one only sets a
// state; press and release edges appear when the next frame runs, so every check but the first
// follows a call to Frames.
TEST_F(InputCommandsTest, ButtonStatesAndAxesShowFromTheNextFrame) {
    // Fails the test with the whole reply if a command is refused, so a mistyped command cannot
    // pass as one with no effect.
    auto run = [](const Json& cmd) {
        Json r = Automation::Execute(cmd);
        EXPECT_TRUE(r["ok"].get<bool>()) << r.dump();
    };
    run({{"op", "button"}, {"name", "Fire"}, {"state", "down"}});
    EXPECT_FALSE(Input::GetButton("Fire"));
    Frames(1);
    EXPECT_TRUE(Input::GetButtonDown("Fire"));
    Frames(3);
    EXPECT_TRUE(Input::GetButton("Fire"));
    run({{"op", "button"}, {"name", "Fire"}, {"state", "held"}});  // already held: no new shot
    Frames(1);
    EXPECT_FALSE(Input::GetButtonDown("Fire"));
    run({{"op", "button"}, {"name", "Fire"}, {"state", "up"}});
    run({{"op", "axis"}, {"name", "Vertical"}, {"value", -0.5}});
    Frames(1);
    EXPECT_TRUE(Input::GetButtonUp("Fire"));
    // Only the settled axis value is checked, eleven frames after the command.
    Frames(10);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), -0.5f);
}

TEST_F(InputCommandsTest, UnknownNamesAndStatesAreErrors) {
    // The expected texts are fragments, so the list of known names may grow after the part quoted
    // here. The last case has a valid axis but passes a string where a number belongs.
    const std::pair<Json, const char*> cases[] = {
        {{{"op", "button"}, {"name", "Fier"}, {"state", "down"}}, "no button named 'Fier' (known: Cancel, Crouch, Fire,"},
        {{{"op", "button"}, {"name", "Fire"}, {"state", "pressed"}}, "\"state\" must be down, held or up, not 'pressed'"},
        {{{"op", "button"}, {"name", "Fire"}}, "missing \"state\""},
        {{{"op", "axis"}, {"name", "Sideways"}, {"value", 1}}, "no axis named 'Sideways' (known: Horizontal,"},
        {{{"op", "axis"}, {"name", "Vertical"}, {"value", "up"}}, "\"value\" must be a number"},
    };
    for (const auto& [cmd, want] : cases) {
        Json r = Automation::Execute(cmd);
        EXPECT_FALSE(r["ok"].get<bool>());
        EXPECT_NE(r.value("error", "").find(want), std::string::npos) << r.dump();
    }
}

}  // namespace
