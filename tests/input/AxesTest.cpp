// Named axes from keys, the mouse, controllers and direct values, and the
// binding table they come from.

#include "ui/UiFixture.h"
#include "platform/input/Input.h"

using namespace rifle;

namespace {

using AxesTest = UiFixture;

TEST_F(AxesTest, KeysRampTheAxisAndSnapWhenReversed) {
    // 60 frames a second, sensitivity and gravity 3: a twentieth per frame.
    input().SetKey("d", true);
    // The ramp moves 3 × 1/60 = 0.05 in a frame, while the raw reading jumps to the full 1 at
    // once.
    Frames(1);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.05f, 1e-5);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1);
    // With the first frame this makes 20 steps of 0.05, which is exactly the full value of 1.
    Frames(19);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1);
    input().SetKey("d", false);
    input().SetKey("left", true);
    // Reversing drops the old value to 0 before the step is taken, giving -0.05. Without the snap,
    // the axis would still read about 0.95 here.
    Frames(1);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.05f, 1e-5);
    input().SetKey("left", false);
    Frames(1);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0, 1e-5);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0);
}

TEST_F(AxesTest, MouseAxesAreThisFramesMotion) {
    // This frame sets the starting position, so the next one measures a move of 50 across and -20
    // down from it.
    input().SetMousePosition({100, 100});
    Frames(1);
    input().SetMousePosition({150, 80});
    input().AddMouseMotion({10, 0});  // captured-mouse motion adds up with moves
    Frames(1);
    // 50 from the move plus 10 of captured motion is 60, and at a tenth per unit that reads 6.
    // Vertically, -20 reads -2.
    EXPECT_NEAR(Input::GetAxis("Mouse X"), 6, 1e-5);
    EXPECT_NEAR(Input::GetAxis("Mouse Y"), -2, 1e-5);
    EXPECT_EQ(Input::mousePosition(), Vec2(150, 80));
    Frames(1);
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0);
}

TEST_F(AxesTest, DirectAndControllerValuesHoldAndTheLargestWins) {
    input().SetAxis("Vertical", 0.3f);
    input().SetKey("w", true);
    Frames(1);
    EXPECT_NEAR(Input::GetAxis("Vertical"), 0.3f, 1e-5);  // keys at 0.05 so far
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 1);
    input().SetKey("w", false);
    // Long enough for the released key's share to fall back to 0, so what remains is the direct
    // value alone.
    Frames(30);
    EXPECT_NEAR(Input::GetAxis("Vertical"), 0.3f, 1e-5);  // held until changed
    input().SetAxis("Vertical", 0);
    input().SetControllerAxis("righttrigger", 0.1f);  // inside the dead zone
    Frames(1);
    EXPECT_EQ(Input::GetAxis("Xbox R Trigger"), 0);
    input().SetControllerAxis("righttrigger", 0.8f);
    Frames(1);
    EXPECT_NEAR(Input::GetAxis("Xbox R Trigger"), 0.8f, 1e-5);
}

TEST_F(AxesTest, TheShippedTableNamesEveryButtonAndAxisTheGameReads) {
    for (const char* b : {"Fire", "Fire1", "HealthRecover", "Jump", "Reload", "Zoom", "Grenade", "NextWeapon", "Submit", "Cancel", "Crouch",
                          "Sprint", "Use"})
        EXPECT_TRUE(input().HasButton(b)) << b;
    for (const char* a : {"Horizontal", "Vertical", "Mouse X", "Mouse Y", "Xbox R Trigger"}) EXPECT_TRUE(input().HasAxis(a)) << a;
    const std::pair<const char*, const char*> keys[] = {
        {"w", "Vertical"}, {"s", "Vertical"}, {"up", "Vertical"}, {"a", "Horizontal"}, {"right", "Horizontal"},
    };
    for (auto [key, axis] : keys) {
        // A fresh engine for each pair, so that w still held from the first round cannot affect
        // the reading for s.
        StartEngine();
        input().SetKey(key, true);
        Frames(1);
        EXPECT_NE(Input::GetAxisRaw(axis), 0) << key;
    }
    const std::pair<const char*, const char*> buttons[] = {
        {"space", "Jump"}, {"r", "Reload"}, {"g", "Grenade"}, {"q", "NextWeapon"}, {"tab", "NextWeapon"}, {"h", "HealthRecover"},
        {"mouse 1", "Zoom"}, {"escape", "Cancel"},
    };
    for (auto [key, button] : buttons) {
        // q and tab share NextWeapon, and a second key joining a held button is no new press.
        // Without the restart, tab would find q still down and GetButtonDown would stay false.
        StartEngine();
        input().SetKey(key, true);
        Frames(1);
        EXPECT_TRUE(Input::GetButtonDown(button)) << key;
    }
}

// Content folders of other tests hold no table of their own.
using BareContentTest = EngineFixture;
TEST_F(BareContentTest, AContentFolderWithoutATableUsesTheGamesOwn) {
    // Checked first, because a table in this folder could supply Fire and the next line would then
    // prove nothing about the fallback.
    EXPECT_FALSE(std::filesystem::exists(content_ / "assets" / "input"));
    EXPECT_TRUE(GetSystem<InputSystem>()->HasButton("Fire"));
}

TEST_F(AxesTest, BadBindingTablesAreRefusedWithWhereAndWhat) {
    // Each document breaks one rule, and the expected text names the place before the fault. 1e39
    // fits a double but exceeds the largest float, about 3.4e38, so it parses as JSON and is
    // refused only when the bindings are loaded.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"butons": {}})", "unknown key 'butons'"},
        {R"({"buttons": {"Fire": "space"}})", "button Fire: expected a list of key names"},
        {R"({"buttons": {"Fire": [3]}})", "button Fire: key names are strings"},
        {R"({"axes": {"Horizontal": {"gravty": 3}}})", "axis Horizontal, gravty: unknown key"},
        {R"({"axes": {"Horizontal": {"gravity": "fast"}}})", "axis Horizontal, gravity: expected float"},
        {R"({"axes": {"Mouse X": {"mouse": "z"}}})", "axis Mouse X, mouse: expected \"x\", \"y\" or \"wheel\""},
        {R"({"axes": {"Horizontal": {"sensitivity": 1e39}}})", "axis Horizontal, sensitivity: float out of range"},
    };
    for (auto [doc, want] : cases) {
        std::string error;
        EXPECT_FALSE(input().LoadBindings(Json::parse(doc), "bindings", error)) << doc;
        EXPECT_NE(error.find(want), std::string::npos) << error;
    }
    EXPECT_TRUE(input().HasButton("Fire"));  // a refused table changes nothing
}

}  // namespace

namespace {

TEST_F(BareContentTest, AnUnreadableBindingsFileIsLoggedAndTheGamesOwnTableHolds) {
    std::filesystem::create_directories(content_ / "assets" / "input");
    // 1e400 is too large even for a double, so this file already fails as a number, before any
    // axis setting is looked at.
    WriteFile("assets/input/bindings.json", R"({"axes": {"Horizontal": {"gravity": 1e400}}})");
    // Capturing starts before the engine does, since the bindings file is read during the start.
    LogCapture cap;
    ASSERT_NO_THROW(StartEngine());
    // An assertion that stops the test, because the lines below index both entries: first the
    // reason, then the fallback.
    ASSERT_EQ(cap.Lines().size(), 2u);
    EXPECT_NE(cap.Lines()[0].text.find("bindings.json: number out of range"), std::string::npos) << cap.Lines()[0].text;
    EXPECT_NE(cap.Lines()[1].text.find("the game's own binding table"), std::string::npos) << cap.Lines()[1].text;
    EXPECT_TRUE(GetSystem<InputSystem>()->HasButton("Fire"));  // the defaults, not no controls
}

}  // namespace
