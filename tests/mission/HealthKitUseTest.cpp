// The health kit: one press spends one kit and heals by 300, never while
// the latch holds, with no kit left, or at 300 hit points and above.

#include "hud/HudFixture.h"
#include "mission/GamePlayFields.h"
#include "mission/HealthKitUse.h"
#include "platform/framework/FPSPlayer.h"
#include "platform/framework/InputControl.h"
#include "platform/ui/Text.h"

using namespace rifle;

// Checks which mix of press, latch, kits and hit points lets HealthKitUse spend a kit. The latch
// is a bool owned by the test and shared with the object, so the test can both preset it and see
// it change. Update reads the press from InputControl, then changes the kit count in the fields,
// the player's hit points and the count label. Start opens the latch and writes the label.
class HealthKitUseTest : public HudFixture {};

TEST_F(HealthKitUseTest, APressSpendsOneKitOnlyWhenItCanHeal) {
    // Each refused case breaks just one condition while the others would allow a heal. The two
    // healing cases give 100 + 300 = 400, and 299 + 300 = 599 cut to the maximum of 500.
    struct Case {
        const char* what;
        int kits;
        float hp;
        bool pressed, latched;
        int kitsAfter;
        float hpAfter;
    } cases[] = {
        {"a press heals by 300", 1, 100, true, false, 0, 400},
        {"the heal stops at the maximum", 2, 299, true, false, 1, 500},
        {"no press", 1, 100, false, false, 1, 100},
        {"the latch holds from the last press", 1, 100, true, true, 1, 100},
        {"no kit left", 0, 100, true, false, 0, 100},
        {"300 hit points need no kit", 1, 300, true, false, 1, 300},
    };
    for (const Case& c : cases) {
        LoadScene(R"({"objects": [{"name": "Count", "components": [{"type": "Text"}]},
            {"name": "Player", "components": [{"type": "InputControl"},
              {"type": "FPSPlayer", "hitPoints": 100, "maximumHitPoints": 500}]}]})");
        auto* player = Get<FPSPlayer>("Player");
        auto* input = Get<InputControl>("Player");
        player->hitPoints = c.hp;
        input->healthKitUse = c.pressed;
        GamePlayFields f;
        f.HealthKit = c.kits;
        f.HealthkitCountText = Get<Text>("Count");
        Text* count = f.HealthkitCountText.get();
        f.fPSPlayer = player;
        f.input = input;
        bool latch = c.latched;
        HealthKitUse use(f, latch);
        use.Update();
        EXPECT_EQ(f.HealthKit, c.kitsAfter) << c.what;
        EXPECT_FLOAT_EQ(player->hitPoints, c.hpAfter) << c.what;
        const bool spent = c.kitsAfter < c.kits;
        // Only a kit really spent closes the latch: a press refused for lack of kits or for 300
        // hit points leaves it open.
        EXPECT_EQ(latch, c.latched || spent) << c.what;
        // The label is written only when a kit is spent, so in the other cases it keeps the empty
        // text it was loaded with.
        EXPECT_EQ(count->text, spent ? std::to_string(f.HealthKit) : "") << c.what;
        // A second frame of the same press spends nothing more.
        use.Update();
        EXPECT_EQ(f.HealthKit, c.kitsAfter) << c.what;
    }
}

TEST_F(HealthKitUseTest, TheMissionStartOpensTheLatchAndShowsTheKits) {
    LoadScene(R"({"objects": [{"name": "Count", "components": [{"type": "Text"}]}]})");
    GamePlayFields f;
    f.HealthKit = 2;
    f.HealthkitCountText = Get<Text>("Count");
    // Starts closed, so finding it open afterwards is the work of Start.
    bool latch = true;
    HealthKitUse use(f, latch);
    use.Start();
    EXPECT_FALSE(latch);
    EXPECT_EQ(f.HealthkitCountText->text, "2");
    use.Update();  // no player or input found: nothing happens
    EXPECT_EQ(f.HealthKit, 2);
}
