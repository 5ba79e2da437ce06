// The game's hooks in the framework, played on a small arena: kill and
// partner counting, the near-death flag, the grenade stock, the last-kill
// arming, the stealth opening, the end-of-mission freeze, the time-scale
// pull, pickups hit by a shot, and the health video reaching the player.

#include <utility>
#include <vector>

#include "combat/CameraEffect.h"
#include "framework/FrameworkFixture.h"
#include "mission/IndicatorDamage.h"
#include "platform/engine/Time.h"
#include "platform/framework/Blast.h"
#include "platform/physics/Rigidbody.h"
#include "state/GlobalConstant.h"
#include "state/RewardData.h"

using namespace rifle;
using G = GlobalConstant;

// The fixture saves the static fields that the type registry lists for GlobalConstant and puts
// them back after each test, so a test may set G's flags and counters without undoing them. SetUp
// then puts four of them at known values. Whatever else a test depends on, such as isHited or
// numOfGarnad, it has to set for itself.
class GameHooksTest : public FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        const TypeDesc* d = TypeRegistry::Find("GlobalConstant");
        ASSERT_NE(d, nullptr);
        // The pointers lead into the registry's own field list, which is why the loop variable is
        // a reference: the address of a copy would dangle by the time TearDown uses it.
        for (const auto& f : d->staticFields) saved_.emplace_back(&f, f.get());
        G::isObjectivePannel = false;  // the mission is under way
        G::totalKill = 0;
        G::deathCountPartner = 0;
        G::isPartnerDie = false;
    }
    void TearDown() override {
        // Writes the saved values back. The time scale and the physics step are no part of
        // GlobalConstant, so they are reset by hand below; one test here ends with the scale at
        // 0.05, which would slow the next one.
        for (auto& [f, v] : saved_) f->set(v, GlobalValueContext::Get());
        Time::timeScale = 1;
        Time::fixedDeltaTime = 0.02f;
        FrameworkFixture::TearDown();
    }
    static void Kill(CharacterDamage* c, bool byPlayer = true) {
        c->ApplyDamage(Blow{.damage = 1000, .isPlayer = byPlayer});
    }
    std::vector<std::pair<const StaticFieldInfo*, Json>> saved_;
};

// The first partner is killed by the player and the second by someone else, and both count. The
// flag stays down at one death and goes up at two, and neither death adds to totalKill.
TEST_F(GameHooksTest, PartnerDeathsCountApartFromKillsAndEachDeathOnce) {
    LoadArena(EnemyObject("Mate1", "[3, 0, 5]", "NPC", 1) + ", " + EnemyObject("Mate2", "[-3, 0, 5]", "NPC", 1) + ", " +
              EnemyObject("Guard", "[0, 0, 20]"));
    Kill(Get<CharacterDamage>("/Mate1"));
    EXPECT_EQ(G::deathCountPartner, 1);
    EXPECT_FALSE(G::isPartnerDie);
    Kill(Get<CharacterDamage>("/Mate2"), false);
    EXPECT_EQ(G::deathCountPartner, 2);
    EXPECT_TRUE(G::isPartnerDie);
    EXPECT_EQ(G::totalKill, 0);

    // An explosion nobody owns kills the guard; the blows after it count nothing.
    Blast(Blow{.damage = 500, .attackerPos = {0, 1, 20}}, 4);
    Kill(Get<CharacterDamage>("/Guard"));
    // The guard takes three blows, each strong enough to kill. Only the first may count, so
    // totalKill ends at 1, and a guard's death leaves the partner count at 2.
    Blast(Blow{.damage = 500, .attackerPos = {0, 1, 20}, .isPlayer = true}, 4);
    EXPECT_EQ(G::totalKill, 1);
    EXPECT_EQ(G::deathCountPartner, 2);
}

TEST_F(GameHooksTest, OnlyThePlayersNonLethalBlowsShowTheHitMarker) {
    LoadArena(EnemyObject("Guard", "[0, 0, 10]"));
    auto* c = Get<CharacterDamage>("/Guard");
    G::isHited = false;
    c->ApplyDamage(Blow{.damage = 10});
    EXPECT_FALSE(G::isHited);
    c->ApplyDamage(Blow{.damage = 10, .isPlayer = true});
    EXPECT_TRUE(G::isHited);
    // Lowered by hand, because the blow before left it raised and the check after the kill would
    // then prove nothing.
    G::isHited = false;
    Kill(c);
    EXPECT_FALSE(G::isHited);
}

TEST_F(GameHooksTest, NearDeathIsRaisedAtThirtyAndAgainAfterItWasCleared) {
    LoadArena("");
    FPSPlayer* p = player();
    // Half points are exact in a float, so 31 comes down through 30.5 to exactly 30 and the test
    // can tell "at thirty" from "below thirty".
    p->hitPoints = 31;
    G::isNearToDie = false;
    p->ApplyDamage(0.5f, nullptr, false);
    EXPECT_FALSE(G::isNearToDie);  // 30.5
    p->ApplyDamage(0.5f, nullptr, false);
    EXPECT_TRUE(G::isNearToDie);   // exactly 30
    G::isNearToDie = false;        // the mission controller acted on it
    // This takes 30 down to 25. The flag must rise on a blow that starts at or under the limit,
    // not just on the one that crosses it.
    p->ApplyDamage(5, nullptr, false);
    EXPECT_TRUE(G::isNearToDie);
}

TEST_F(GameHooksTest, TheLastGrenadeIsThrownAndTheNextPressOnlyRaisesTheFlag) {
    G::numOfGarnad = 1;
    G::isGarnadeFinished = false;
    LoadArena("");
    // The stock is set before the arena loads because loading copies it into numOfGarnadUsed, the
    // count that throws then lower.
    EXPECT_EQ(G::numOfGarnadUsed, 1);
    Press("Grenade", 2);
    Seconds(0.6f);
    EXPECT_EQ(G::numOfGarnadUsed, 0);
    EXPECT_EQ(weapons()->grenadesThrown(), 1);
    EXPECT_FALSE(G::isGarnadeFinished);
    Press("Grenade", 2);
    Seconds(0.6f);
    EXPECT_TRUE(G::isGarnadeFinished);
    // The press with nothing left must not throw, nor take the stock from 0 to -1.
    EXPECT_EQ(weapons()->grenadesThrown(), 1);
    EXPECT_EQ(G::numOfGarnadUsed, 0);
}

// Once the mission is lost or won, G neither throws nor offers more grenades
// (the offer would stop time over the end panels).
TEST_F(GameHooksTest, TheGrenadeButtonDoesNothingOnceTheMissionIsDecided) {
    // Each stock guards against a different slip: with 2 a grenade could still be thrown, with 0
    // the finished flag could still be raised. Both are tried for a won and a lost mission, four
    // rounds in all.
    for (int stock : {2, 0})
        for (bool* outcome : {&G::isSuccess, &G::isGameOver}) {
            SCOPED_TRACE(testing::Message() << "stock " << stock << (outcome == &G::isSuccess ? ", won" : ", lost"));
            G::numOfGarnad = stock;
            // Clears what the round before may have left, since the fixture's SetUp does not run
            // again between rounds.
            G::isGarnadeFinished = G::isSuccess = G::isGameOver = false;
            LoadArena("");
            *outcome = true;
            Press("Grenade", 2);
            Seconds(0.6f);
            EXPECT_EQ(weapons()->grenadesThrown(), 0);
            EXPECT_EQ(G::numOfGarnadUsed, stock);
            EXPECT_FALSE(G::isGarnadeFinished);
            *outcome = false;
        }
}

TEST_F(GameHooksTest, AimingAtAnEnemyForTheLastKillArmsTheBulletAndAWallDisarmsIt) {
    LoadArena(EnemyObject("Guard", "[0, 0, 10]") + R"(, {"name": "Wall", "position": [6, 1, 6], "components": [
                  {"type": "BoxCollider", "size": [1, 2, 1]}]},
              {"name": "Thermal", "components": [{"type": "CameraEffect"}]})");
    WeaponBehavior* w = rifle_();
    auto* thermal = Get<CameraEffect>("/Thermal");
    // The scene text does not tie the rifle to the thermal effect, so the test joins them here.
    w->cameraEffect = thermal;
    G::targetKill = 5;
    G::totalKill = 3;  // two kills short: nothing happens
    AimAt({0, 1.2f, 10});
    Frames(1);
    EXPECT_EQ(w->projectilePoolIndex, 0);
    EXPECT_TRUE(thermal->m_Enable);

    // With 4 of 5 kills made, the next one is the last. Aiming at the guard now switches the
    // projectile pool from 0 to 20, turns the thermal effect off and takes the torso's body as the
    // target.
    G::totalKill = 4;
    Frames(1);
    EXPECT_EQ(w->projectilePoolIndex, 20);
    EXPECT_FALSE(thermal->m_Enable);
    EXPECT_EQ(w->targetRoot.get(), Obj("/Guard/Torso")->GetComponent<Rigidbody>());

    AimAt({6, 1, 6});
    Frames(1);
    EXPECT_EQ(w->projectilePoolIndex, 0);
}

TEST_F(GameHooksTest, EnemiesAreBlindUntilTwoSecondsAfterTheFirstShotAndAgainWhenAnAIStarts) {
    LoadArena(EnemyObject("Guard", "[0, 0, 12]") + ", " +
              R"({"name": "Late", "active": false, "position": [20, 0, 30], "components": [{"type": "AI"}]})");
    auto* guard = Get<AI>("/Guard");
    Seconds(1);
    EXPECT_FALSE(guard->targetVisible);
    AimAt({0, 0.5f, 40});  // a shot into the floor far away
    Press("Fire");
    EXPECT_EQ(rifle_()->shotsFired(), 1);
    Seconds(1.8f);
    EXPECT_FALSE(G::isFirstShootFire);
    EXPECT_FALSE(guard->targetVisible);
    // The two waits bracket the two seconds: at 1.8 s the guard is still blind, at 2.2 s it sees.
    Seconds(0.4f);
    EXPECT_TRUE(G::isFirstShootFire);
    EXPECT_TRUE(guard->targetVisible);

    // Its AI starts only when the object is activated. That start lowers the shared flag, so the
    // guard that could already see goes blind as well.
    Obj("/Late")->SetActive(true);  // an enemy joins (a parachutist landing)
    Frames(3);
    EXPECT_FALSE(G::isFirstShootFire);
    EXPECT_FALSE(guard->targetVisible);
}

TEST_F(GameHooksTest, AfterSuccessFireDoesNothingAndARunningReloadStops) {
    LoadArena("");
    WeaponBehavior* w = rifle_();
    // Leaves the magazine short, so that StartReload has something to do and a finished reload
    // would show as a changed count.
    w->bulletsLeft = 2;
    ASSERT_TRUE(w->StartReload());
    Frames(5);
    G::isSuccess = true;
    Frames(1);
    EXPECT_FALSE(w->enabled());
    EXPECT_FALSE(w->isReloading);
    Seconds(1.5f);
    EXPECT_EQ(w->bulletsLeft, 2);  // the reload never finished
    Press("Fire", 3);
    // Called directly as well as through the button: Fire itself has to refuse.
    EXPECT_FALSE(w->Fire());
    EXPECT_EQ(w->shotsFired(), 0);
    G::isSuccess = false;  // still off for the rest of the scene
    Frames(2);
    EXPECT_FALSE(w->enabled());
}

TEST_F(GameHooksTest, ThePlayerPullsTheTimeScaleBackExceptDuringTheLastKillShot) {
    LoadArena("");
    Time::timeScale = 0.5f;
    Frames(1);
    EXPECT_GT(Time::timeScale, 0.5f);
    // The step should be about 0.02 × 0.5 = 0.01. The tolerance of 0.002 leaves room for the scale
    // having already climbed a little in that frame.
    EXPECT_NEAR(Time::fixedDeltaTime, 0.02f * 0.5f, 0.002f);  // the physics step follows
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);

    Time::timeScale = 0;  // paused: left alone
    Frames(5);
    EXPECT_FLOAT_EQ(Time::timeScale, 0.0f);

    G::isLastBullet = true;
    // Not zero, so the pause rule does not apply here; isLastBullet alone must hold the scale for
    // the 30 frames.
    Time::timeScale = 0.05f;
    Frames(30);
    EXPECT_FLOAT_EQ(Time::timeScale, 0.05f);
}

TEST_F(GameHooksTest, AShotAtAHealthPickupCollectsItInsteadOfHurtingIt) {
    LoadArena(R"({"name": "Kit", "position": [0, 1.6, 5], "components": [{"type": "BoxCollider"},
                  {"type": "HealthAdd", "FPSPlayerComponent": "/Player"}, {"type": "ExplosiveObject", "hitPoints": 5}]},
              {"name": "Crate", "layer": "Bullets", "position": [3, 1.6, 5], "components": [{"type": "BoxCollider"},
                  {"type": "HealthAdd", "FPSPlayerComponent": "/Player"}, {"type": "ExplosiveObject", "hitPoints": 50}]})");
    player()->hitPoints = 40;
    AimAt({0, 1.6f, 5});
    Press("Fire");
    EXPECT_FLOAT_EQ(player()->hitPoints, 100);
    // Its 5 points would not outlast a rifle shot, which takes 25 from the crate below, so an
    // unchanged value shows that the shot did no damage.
    EXPECT_FLOAT_EQ(Get<ExplosiveObject>("/Kit")->hitPoints, 5);
    // Off layer 0 a pickup is just a thing that takes damage.
    player()->hitPoints = 40;
    Seconds(0.5f);
    EXPECT_EQ(Obj("/Kit"), nullptr);  // collected, gone 0.4 s later
    AimAt({3, 1.6f, 5});
    Press("Fire");
    EXPECT_FLOAT_EQ(player()->hitPoints, 40);
    EXPECT_FLOAT_EQ(Get<ExplosiveObject>("/Crate")->hitPoints, 25);
}

TEST_F(GameHooksTest, ABlowOnThePlayerTurnsTheDamageIndicatorToTheAttacker) {
    LoadArena(R"({"name": "Hud", "components": [{"type": "IndicatorDamage", "player": "/Player"}]},
              {"name": "Shooter", "position": [10, 1, 0]})");
    player()->ApplyDamage(5, Obj("/Shooter"), false);
    // The angle is read after a frame has run. The attacker itself is set within ApplyDamage, as
    // the last check shows by reading it straight after the blow.
    Frames(1);
    auto* indicator = Get<IndicatorDamage>("/Hud");
    EXPECT_EQ(indicator->otherTransform.get(), Obj("/Shooter")->transform());
    EXPECT_NEAR(indicator->angle, 90, 1);  // on the right of a player facing +z
    // A blow with no attacker leaves the indicator nothing to point at.
    player()->ApplyDamage(5, nullptr, false);
    EXPECT_EQ(indicator->otherTransform.get(), nullptr);
}

TEST_F(GameHooksTest, AHealthVideoHealsThePlayerToTheCap) {
    LoadArena(R"({"name": "Mission", "components": [{"type": "Rigidbody", "isKinematic": true}]})");
    RewardData::Hooks().mission.Fill(Get<Rigidbody>("/Mission"), RewardMission{});
    // Only 10 points are missing, so the reward has to stop at 300 instead of adding its full
    // amount.
    player()->maximumHitPoints = 300;
    player()->hitPoints = 290;
    G::watchVideo = 5;
    RewardData::RewardedAdWatched();
    EXPECT_FLOAT_EQ(player()->hitPoints, 300);
    // The hooks are reached through a static call and do not belong to the scene, so the entry
    // filled for this body is taken out again with the same body.
    RewardData::Hooks().mission.Clear(Get<Rigidbody>("/Mission"));
}
