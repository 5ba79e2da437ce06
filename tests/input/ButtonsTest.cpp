// Named buttons and keys: edge timing across frames, and the binding
// table from keys and mouse buttons to names.

#include "ui/UiFixture.h"
#include "platform/input/Input.h"

using namespace rifle;

namespace {

using ButtonsTest = UiFixture;

TEST_F(ButtonsTest, DownHeldAndUpLandInTheRightFrames) {
    // Per frame: what the platform does before it ('P' press, 'R' release,
    // 'X' the driver's re-press), then what Jump reads in it ('D' down,
    // 'H' held, 'U' up, '-' nothing).
    struct Case {
        const char* what;
        std::vector<std::string> feed;
        std::string want;
    };
    const Case cases[] = {
        {"press, hold, release", {"P", "", "R", ""}, "DHU-"},
        {"a tap between two frames is not lost", {"PR", "", ""}, "DU-"},
        {"pressed again right after a tap", {"PR", "P", "", "R"}, "DUDU"},
        {"a polling client repeats the press", {"P", "P", "P"}, "DHH"},
        {"released and pressed within one gap stays held", {"P", "RP", ""}, "DHH"},
        {"a re-press of a held button", {"P", "X", "", "R"}, "DUDU"},
        {"a re-press of a free button is a press", {"X", ""}, "DH"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartEngine();
        std::string got;
        for (const std::string& step : c.feed) {
            for (char op : step) {
                if (op == 'P') input().SetButton("Jump", true);
                if (op == 'R') input().SetButton("Jump", false);
                if (op == 'X') input().RepressButton("Jump");
            }
            Frames(1);
            bool held = Input::GetButton("Jump"), down = Input::GetButtonDown("Jump"), up = Input::GetButtonUp("Jump");
            EXPECT_FALSE(down && !held);
            got += down ? 'D' : up ? 'U' : held ? 'H' : '-';
        }
        EXPECT_EQ(got, c.want);
    }
}

TEST_F(ButtonsTest, BoundKeysAndMouseButtonsDriveTheNamedButton) {
    input().SetKey("Left Ctrl", true);  // key names ignore case
    Frames(1);
    EXPECT_TRUE(Input::GetButtonDown("Fire"));
    EXPECT_TRUE(Input::GetKeyDown("left ctrl"));
    // A second bound input joining in is no new press; the button lasts
    // until the last one lets go.
    input().SetMouseButton(0, true);
    Frames(1);
    EXPECT_FALSE(Input::GetButtonDown("Fire"));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    input().SetKey("left ctrl", false);
    Frames(1);
    EXPECT_TRUE(Input::GetButton("Fire"));
    EXPECT_TRUE(Input::GetKeyUp("LEFT CTRL"));
    input().SetMouseButton(0, false);
    Frames(1);
    EXPECT_TRUE(Input::GetButtonUp("Fire"));
    EXPECT_FALSE(Input::GetButton("Fire"));
}

TEST_F(ButtonsTest, UnknownButtonReadsReleasedAndIsReportedOnce) {
    LogCapture cap;
    Frames(1);
    EXPECT_FALSE(Input::GetButton("Fier"));
    EXPECT_FALSE(Input::GetButtonDown("Fier"));
    EXPECT_EQ(Input::GetAxis("Horizontl"), 0);
    ASSERT_EQ(cap.Lines().size(), 2u);
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "no button named 'Fier'"));
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "no axis named 'Horizontl'"));
}

TEST_F(ButtonsTest, TouchesReportTheirPhases) {
    Touch(2, {10, 10}, true);
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Touch(2, {30, 10}, true);
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaPosition.x, 20);
    Touch(2, {30, 10}, false);
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 0);
}

}  // namespace
