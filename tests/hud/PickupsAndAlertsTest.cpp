// The low-health watcher, health pickups, the alarm on the first shot, the
// partner's follow trigger and parachuting enemies, on the framework's own
// player and AI.

#include "HudFixture.h"
#include "mission/AIPartnerWallSeenController.h"
#include "mission/EnemyActionHandler.h"
#include "mission/HealthAdd.h"
#include "mission/ParachuteController.h"
#include "mission/WarnigController.h"
#include "platform/framework/AI.h"
#include "platform/framework/FPSPlayer.h"
#include "state/GlobalConstant.h"

using namespace rifle;

namespace {

class PickupsAndAlertsTest : public HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        WriteFile("scenes/project.json", R"({"scenes": ["First"], "tags": ["Player", "Enemy", "NPC", "heli", "scene"]})");
        StartEngine();
    }
    GameObject* Obj(const char* name) { return engine().FindAny(name); }
};

TEST_F(PickupsAndAlertsTest, WarningAtOneHundredAndBelowDeathBelowOneKillPopUpOnEachRise) {
    LoadScene(R"({"objects": [
        {"name": "Hero", "tag": "Player", "components": [{"type": "FPSPlayer", "maximumHitPoints": 300, "hitPoints": 300}]},
        {"name": "Warning", "active": false}, {"name": "Kills", "active": false},
        {"name": "Count", "components": [{"type": "Text"}]},
        {"name": "Hud", "components": [{"type": "WarnigController", "wariningPannel": "/Warning", "killPannel": "/Kills",
            "killCountText": "/Count", "fpsPlayer": "/Hero"}]}]})");
    auto* player = Get<FPSPlayer>("Hero");
    struct Case {
        float hitPoints;
        bool warning, lost;
    } cases[] = {{300, false, false}, {100.5f, false, false}, {100, true, false}, {1, true, false}, {0.99f, true, true}};
    for (const Case& c : cases) {
        GlobalConstant::isGameOver = false;
        player->hitPoints = c.hitPoints;
        Frames(1);
        EXPECT_EQ(Obj("Warning")->activeSelf(), c.warning) << c.hitPoints;
        EXPECT_EQ(GlobalConstant::isGameOver, c.lost) << c.hitPoints;
    }
    GlobalConstant::totalKill = 0;
    Frames(1);
    EXPECT_FALSE(Obj("Kills")->activeSelf());
    GlobalConstant::totalKill = 3;
    Frames(1);
    EXPECT_TRUE(Obj("Kills")->activeSelf());
    EXPECT_EQ(Get<Text>("Count")->text, "3");
    Obj("Kills")->SetActive(false);
    Frames(1);
    EXPECT_FALSE(Obj("Kills")->activeSelf());  // no rise, no pop-up
    GlobalConstant::totalKill = 4;
    Frames(1);
    EXPECT_TRUE(Obj("Kills")->activeSelf());
    EXPECT_EQ(Get<Text>("Count")->text, "4");
}

TEST_F(PickupsAndAlertsTest, HealthPickupHealsOnlyBelowFullAndGoesAfterAMoment) {
    LoadScene(R"({"objects": [
        {"name": "Hero", "tag": "Player", "components": [{"type": "FPSPlayer", "maximumHitPoints": 300, "hitPoints": 300}]},
        {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera"}, {"type": "CameraControl", "playerObj": "/Hero"}]},
        {"name": "Kit", "components": [{"type": "HealthAdd"}]}]})");
    Frames(1);
    auto* kit = Get<HealthAdd>("Kit");
    auto* player = Get<FPSPlayer>("Hero");
    ASSERT_EQ(kit->FPSPlayerComponent.get(), player);
    std::vector<std::string> lines;
    const int sink = Log::AddSink([&](LogLevel, std::string_view t) { lines.emplace_back(t); });
    kit->AddHealth();
    Seconds(1);
    EXPECT_FLOAT_EQ(player->hitPoints, 300);
    EXPECT_NE(Obj("Kit"), nullptr);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Health Full ha"), lines.end());

    player->hitPoints = 50;
    kit->AddHealth();
    kit->AddHealth();  // a second pellet of the same shot
    EXPECT_FLOAT_EQ(player->hitPoints, 300);
    Seconds(0.35);
    EXPECT_NE(Obj("Kit"), nullptr);
    Seconds(0.1);
    EXPECT_EQ(Obj("Kit"), nullptr);
    Log::RemoveSink(sink);
}

}  // namespace
