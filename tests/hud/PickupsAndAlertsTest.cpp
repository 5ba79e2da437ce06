// The low-health watcher, health pickups, the alarm on the first shot, the
// partner's follow trigger and parachuting enemies, on the framework's own
// player and AI.

#include <algorithm>

#include "HudFixture.h"
#include "mission/AIPartnerWallSeenController.h"
#include "mission/EnemyActionHandler.h"
#include "mission/HealthAdd.h"
#include "mission/ParachuteController.h"
#include "mission/WarnigController.h"
#include "platform/framework/AI.h"
#include "platform/framework/CharacterDamage.h"
#include "platform/framework/FPSPlayer.h"
#include "platform/framework/NPCAttack.h"
#include "state/GlobalConstant.h"

using namespace rifle;

namespace {

// Drives mission components against live player and AI objects. Some tests change hit points or
// the static GlobalConstant fields and run frames so that the components notice; others call
// AddHealth or OnTriggerEnter by hand and check what follows. GlobalConstant is shared by all of
// these components, so a test sets the fields it depends on before it relies on them. Log sinks
// capture a local vector by reference and are removed before the test ends.
class PickupsAndAlertsTest : public HudFixture {
protected:
    // The project file is written before StartEngine so that the engine comes up knowing the tags
    // which the scenes below use.
    void SetUp() override {
        HudFixture::SetUp();
        WriteFile("scenes/project.json", R"({"scenes": ["First"], "tags": ["Player", "Enemy", "NPC", "heli", "scene"]})");
        StartEngine();
    }
    // Finds inactive objects as well, such as the hidden warning panel, and gives null once an
    // object has been destroyed. The tests use that null as proof of removal.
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
    // The rows sit on both sides of each threshold: 100.5 is quiet and exactly 100 warns; exactly
    // 1 is still alive and 0.99 is lost. The warning stays up in the lost state.
    struct Case {
        float hitPoints;
        bool warning, lost;
    } cases[] = {{300, false, false}, {100.5f, false, false}, {100, true, false}, {1, true, false}, {0.99f, true, true}};
    for (const Case& c : cases) {
        // The flag is static, so it is cleared in each round; otherwise a loss could carry over
        // into the next row.
        GlobalConstant::isGameOver = false;
        player->hitPoints = c.hitPoints;
        Frames(1);
        EXPECT_EQ(Obj("Warning")->activeSelf(), c.warning) << c.hitPoints;
        EXPECT_EQ(GlobalConstant::isGameOver, c.lost) << c.hitPoints;
    }
    // A frame at zero kills gives the watcher a starting count, from which the jump to 3 is a
    // rise.
    GlobalConstant::totalKill = 0;
    Frames(1);
    EXPECT_FALSE(Obj("Kills")->activeSelf());
    GlobalConstant::totalKill = 3;
    Frames(1);
    EXPECT_TRUE(Obj("Kills")->activeSelf());
    EXPECT_EQ(Get<Text>("Count")->text, "3");
    // The panel is closed by hand while the count stays at 3. It has to stay closed, which shows
    // that a rise opens it and not merely a count above zero.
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
    // The kit's JSON names no player, so by the first frame the component has found this reference
    // for itself.
    ASSERT_EQ(kit->FPSPlayerComponent.get(), player);
    std::vector<std::string> lines;
    const int sink = Log::AddSink([&](LogLevel, std::string_view t) { lines.emplace_back(t); });
    // At full health the kit is not used up: a second later it is still in the scene, and the log
    // line is the only trace of the attempt.
    kit->AddHealth();
    Seconds(1);
    EXPECT_FLOAT_EQ(player->hitPoints, 300);
    EXPECT_NE(Obj("Kit"), nullptr);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Health Full ha"), lines.end());

    player->hitPoints = 50;
    // The first call takes health from 50 straight to the maximum of 300. The second then meets a
    // player at full health, and must neither undo the heal nor stop the removal already under
    // way.
    kit->AddHealth();
    kit->AddHealth();  // a second pellet of the same shot
    EXPECT_FLOAT_EQ(player->hitPoints, 300);
    // Removal is delayed: the kit is still there after 0.35 s and gone by 0.45 s.
    Seconds(0.35);
    EXPECT_NE(Obj("Kit"), nullptr);
    Seconds(0.1);
    EXPECT_EQ(Obj("Kit"), nullptr);
    Log::RemoveSink(sink);
}

}  // namespace

namespace {

// True for exactly one whole-line match, so a message that is missing and one that is repeated
// both fail.
bool Logged(const std::vector<std::string>& lines, const char* text) {
    return std::count(lines.begin(), lines.end(), text) == 1;
}

TEST_F(PickupsAndAlertsTest, FirstShotAlarmsTheEnemiesActiveAtTheLookUpOnce) {
    LoadScene(R"({"objects": [
        {"name": "Hero", "tag": "Player"},
        {"name": "Early", "tag": "Enemy", "components": [{"type": "AI"}]},
        {"name": "Late", "tag": "Enemy", "active": false, "components": [{"type": "AI"}]},
        {"name": "Mate", "tag": "NPC", "components": [{"type": "AI", "faction": 1}]},
        {"name": "Alarm", "components": [{"type": "EnemyActionHandler"}]}]})");
    std::vector<std::string> lines;
    const int sink = Log::AddSink([&](LogLevel, std::string_view t) { lines.emplace_back(t); });
    auto* alarm = Get<EnemyActionHandler>("Alarm");
    // The waits fall on both sides of the look-up at 2 s. Only Early qualifies then: Late is
    // inactive, and Mate has the NPC tag and faction 1.
    Seconds(1.9);
    EXPECT_TRUE(alarm->enemyAIObj.empty());  // the look-up waits 2 s
    Seconds(0.2);
    ASSERT_EQ(alarm->enemyAIObj.size(), 1u);  // the partner is on the player's side
    // Late is woken before the shot because an AI that starts clears isFirstShootFire; raised
    // earlier, the flag could be wiped before the alarm had seen it.
    Obj("Late")->SetActive(true);  // came after the look-up
    Frames(1);
    EXPECT_FALSE(GlobalConstant::isFirstShootFire);  // its AI starting blinds everyone again
    EXPECT_FALSE(Get<AI>("Early")->huntPlayer);

    // The handler reacts to this flag by setting huntPlayer on the AIs in its list. Late is active
    // by now but was not listed, so it stays unaware.
    GlobalConstant::isFirstShootFire = true;
    Frames(1);
    EXPECT_TRUE(alarm->isRun);
    EXPECT_TRUE(Get<AI>("Early")->huntPlayer);
    EXPECT_FALSE(Get<AI>("Late")->huntPlayer);
    EXPECT_FALSE(Get<AI>("Mate")->huntPlayer);
    // Once per scene: a later shot alarms nobody new and says nothing more.
    Get<AI>("Early")->huntPlayer = false;
    // The flag falls for a frame and rises again, which gives the handler a fresh shot to see.
    // Early's huntPlayer was cleared first, so a second alarm would show up as true.
    GlobalConstant::isFirstShootFire = false;
    Frames(1);
    GlobalConstant::isFirstShootFire = true;
    Frames(1);
    EXPECT_FALSE(Get<AI>("Early")->huntPlayer);
    EXPECT_TRUE(Logged(lines, "Active ho gaye hain"));
    Log::RemoveSink(sink);
}

TEST_F(PickupsAndAlertsTest, PartnerFollowsOnceItsBodyEntersTheVolume) {
    LoadScene(R"({"objects": [
        {"name": "Hero", "tag": "Player"},
        {"name": "Mate", "tag": "NPC", "components": [{"type": "AI", "faction": 1}],
         "children": [{"name": "Torso", "tag": "NPC"}]},
        {"name": "Guard", "tag": "Enemy", "components": [{"type": "AI"}]},
        {"name": "Stray", "tag": "NPC"},
        {"name": "Wall", "components": [{"type": "AIPartnerWallSeenController"}]}]})");
    auto* wall = Get<AIPartnerWallSeenController>("Wall");
    // Guard has an AI but the wrong tag, and Stray has the right tag but no AI. Neither may set
    // anyone following.
    wall->OnTriggerEnter(Obj("Guard"));
    wall->OnTriggerEnter(Obj("Stray"));  // an "NPC" with no AI above it: nothing to set
    EXPECT_FALSE(Get<AI>("Guard")->followPlayer);
    EXPECT_FALSE(Get<AI>("Mate")->followPlayer);
    wall->OnTriggerEnter(Obj("Torso"));  // a body part: the AI is on its parent
    EXPECT_TRUE(Get<AI>("Mate")->followPlayer);
}

// Adds a shared drop scene to the set-up above: a soldier hanging under a parachute rig, and a
// guard whose AI is already running.
class ParachuteTest : public PickupsAndAlertsTest {
protected:
    // The soldier hangs 2 below the rig with his AI, damage and attack components off, so any of
    // them found enabled later was switched on by the landing. The closing frame lets the
    // components start before a test calls the trigger.
    void LoadDrop() {
        LoadScene(R"({"objects": [
            {"name": "Hero", "tag": "Player"},
            {"name": "Ground", "tag": "scene"}, {"name": "Roofless", "tag": "Untagged"},
            {"name": "Rig", "position": [5, 30, 0], "components": [
                {"type": "Rigidbody", "isKinematic": true},
                {"type": "BoxCollider", "isTrigger": true, "size": [1, 1, 1]},
                {"type": "ParachuteController", "ai": "/Rig/Soldier", "characterDamage": "/Rig/Soldier",
                 "npcAttack": "/Rig/Soldier", "parachute": "/Rig/Canopy", "collider": "/Rig", "Enemy": "/Rig/Soldier"}],
             "children": [{"name": "Canopy"},
                {"name": "Soldier", "tag": "Enemy", "position": [0, -2, 0], "components": [
                    {"type": "AI", "enabled": false}, {"type": "CharacterDamage", "enabled": false},
                    {"type": "NPCAttack", "enabled": false}]}]},
            {"name": "Guard", "tag": "Enemy", "components": [{"type": "AI"}]}]})");
        Frames(1);
    }
};

TEST_F(ParachuteTest, TouchingTheGroundTurnsTheSoldierIntoAFightingTopLevelEnemy) {
    LoadDrop();
    std::vector<std::string> lines;
    const int sink = Log::AddSink([&](LogLevel, std::string_view t) { lines.emplace_back(t); });
    auto* drop = Get<ParachuteController>("Rig");
    // A touch by something without the scene tag is logged, but it does not land the rig.
    drop->OnTriggerEnter(Obj("Roofless"));
    Frames(1);
    EXPECT_TRUE(Logged(lines, "isCollison"));
    ASSERT_NE(Obj("Rig"), nullptr);  // not the ground: still coming down
    EXPECT_FALSE(Get<AI>("Soldier")->enabled());

    drop->OnTriggerEnter(Obj("Ground"));
    drop->OnTriggerEnter(Obj("Ground"));  // a second touch in the same frame lands nothing more
    Frames(1);
    EXPECT_EQ(Obj("Rig"), nullptr);
    EXPECT_EQ(Obj("Canopy"), nullptr);
    GameObject* soldier = Obj("Soldier");
    ASSERT_NE(soldier, nullptr);
    // The soldier has to leave the rig before it is destroyed, or he would go with it as its
    // child. His world height is kept: 30 - 2 = 28.
    EXPECT_EQ(soldier->transform()->parent(), nullptr);
    EXPECT_NEAR(soldier->transform()->position().y, 28, 1e-4);  // left where it hung
    EXPECT_TRUE(Get<AI>("Soldier")->enabled());
    EXPECT_TRUE(Get<CharacterDamage>("Soldier")->enabled());
    EXPECT_TRUE(Get<NPCAttack>("Soldier")->enabled());
    Log::RemoveSink(sink);
}

TEST_F(ParachuteTest, ALateLandingBlindsTheOthersUntilTheNextShot) {
    LoadDrop();
    GlobalConstant::isFirstShootFire = true;  // the player has fired and been heard
    Frames(1);
    // Landing enables the soldier's AI, and that AI starting clears the shared flag, as Late's did
    // in the alarm test. The two frames leave time for both steps.
    Get<ParachuteController>("Rig")->OnTriggerEnter(Obj("Ground"));
    Frames(2);
    EXPECT_FALSE(GlobalConstant::isFirstShootFire);
}

}  // namespace
