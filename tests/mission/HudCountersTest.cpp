// The HUD's numbers: each label shows its shared counter, and is written
// only when that number changes (a label set aside by something else keeps
// what it shows until its number moves).

#include "hud/HudFixture.h"
#include "mission/GamePlayFields.h"
#include "mission/HudCounters.h"
#include "platform/ui/Text.h"
#include "state/GlobalConstant.h"

using namespace rifle;
using G = GlobalConstant;

class HudCountersTest : public HudFixture {};

TEST_F(HudCountersTest, EachLabelFollowsItsCounterAndIsWrittenOnlyWhenItMoves) {
    LoadScene(R"({"objects": [{"name": "Kills", "components": [{"type": "Text"}]},
                              {"name": "Target", "components": [{"type": "Text"}]},
                              {"name": "C4", "components": [{"type": "Text"}]},
                              {"name": "C4Target", "components": [{"type": "Text"}]},
                              {"name": "Grenades", "components": [{"type": "Text"}]}]})");
    GamePlayFields f;
    f.totalKillText = Get<Text>("Kills");
    Text* kills = f.totalKillText.get();
    f.targetKillText = Get<Text>("Target");
    Text* target = f.targetKillText.get();
    f.totalC4Text = Get<Text>("C4");
    Text* c4 = f.totalC4Text.get();
    f.targetC4Text = Get<Text>("C4Target");
    Text* c4Target = f.targetC4Text.get();
    f.garnadText = Get<Text>("Grenades");
    Text* grenades = f.garnadText.get();
    HudCounters hud(f);
    G::totalKill = 2;
    G::targetKill = 5;
    G::totalc4exploded = 0;
    G::targetc4exploded = 1;
    G::numOfGarnadUsed = 3;
    hud.ShowTargets();
    EXPECT_EQ(kills->text, "2");
    EXPECT_EQ(target->text, "5");
    EXPECT_EQ(c4->text, "0");
    EXPECT_EQ(c4Target->text, "1");
    EXPECT_EQ(grenades->text, "");  // the grenades have a step of their own
    hud.ShowGrenades();
    EXPECT_EQ(grenades->text, "3");

    kills->text = "set aside";
    hud.ShowTargets();
    EXPECT_EQ(kills->text, "set aside");
    G::totalKill = 3;
    hud.ShowTargets();
    EXPECT_EQ(kills->text, "3");
}

TEST_F(HudCountersTest, ANumberForgottenIsWrittenAgainAndAMissingLabelRemembersNothing) {
    LoadScene(R"({"objects": [{"name": "Timer", "components": [{"type": "Text"}]}]})");
    Ref<Text> label(Get<Text>("Timer")), none;
    HudCounters::Shown shown;
    shown.Show(none, 15);  // nothing to write to: not taken as shown
    shown.Show(label, 15);
    EXPECT_EQ(label->text, "15");
    label->text = "";
    shown.Show(label, 15);
    EXPECT_EQ(label->text, "");
    shown.Forget();
    shown.Show(label, 15);
    EXPECT_EQ(label->text, "15");
}
