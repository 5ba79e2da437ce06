// Timed effect objects: the particle setting's end with its follow-up and
// dimming light, timed destruction, destruction on every activation, and
// the tail spawner's pace.

#include "EffectsFixture.h"
#include "effects/EFX_tailspawner.h"
#include "platform/render/Light.h"

using namespace rifle;

namespace {

using TimedTest = EffectsFixture;

// LifeTime is left at its default of 1 s. The object must still be there at exactly 1.0 and goes
// only once that time has been passed.
TEST_F(TimedTest, ParticleSettingGoesJustAfterItsLifetimeWithItsLightDimmedByHalf) {
    WriteFile("scenes/templates/Smoke.template.json", R"({"name": "Smoke"})");
    LoadScene(R"({"objects": [{"name": "Flash", "position": [1, 2, 3], "components": [
      {"type": "Light", "intensity": 2}, {"type": "EFX_ParticleSetting", "SpawnEnd": "Smoke"}]}]})");
    // A Ref turns false once its object is destroyed, so it can still be tested then. The plain
    // light pointer cannot, which is why the intensity is read before the last frames.
    Ref<GameObject> flash = engine().FindAny("Flash");
    Light* light = flash->GetComponent<Light>();
    RunUntil(1.0);
    ASSERT_TRUE(flash);
    EXPECT_EQ(CountNamed("Smoke"), 0);
    const float before = light->intensity;
    EXPECT_NEAR(before, 1.5f, 0.02f) << "-0.5 a second";
    Frames(2);  // now passes timetemp + 1
    EXPECT_FALSE(flash);
    ASSERT_EQ(CountNamed("Smoke"), 1);
    EXPECT_EQ(engine().FindAny("Smoke")->transform()->position(), Vec3(1, 2, 3));
}

// At 0.5 a second, 0.1 is used up after 0.2 s and would stand at -0.4 by 1 s without the clamp.
// LifeTime 5 keeps the object alive for the check.
TEST_F(TimedTest, ALightNeverDimsBelowDark) {
    LoadScene(R"({"objects": [{"name": "Flash", "components": [
      {"type": "Light", "intensity": 0.1}, {"type": "EFX_ParticleSetting", "LifeTime": 5}]}]})");
    RunUntil(1.0);
    EXPECT_EQ(Get<Light>("Flash")->intensity, 0.0f);
}

TEST_F(TimedTest, TimedDestructionCountsGameTime) {
    LoadScene(R"({"objects": [{"name": "Shell", "components": [{"type": "MGE_destroyThisTimed", "destroyTime": 0.5}]},
                              {"name": "Casing", "components": [{"type": "MGE_destroyThisTimed"}]}]})");
    RunUntil(0.45);
    EXPECT_EQ(CountNamed("Shell"), 1);
    Time::timeScale = 0;
    // Frames and not RunUntil: game time stands still at scale 0, so RunUntil would not return.
    // Sixty frames are far more than the 0.05 s left to Shell.
    Frames(60);
    EXPECT_EQ(CountNamed("Shell"), 1) << "paused";
    Time::timeScale = 1;
    RunUntil(0.55);
    EXPECT_EQ(CountNamed("Shell"), 0);
    RunUntil(4.9);
    EXPECT_EQ(CountNamed("Casing"), 1);
    RunUntil(5.05);
    EXPECT_EQ(CountNamed("Casing"), 0) << "the default 5 s";
}

// Puff is activated at 3.0, so it is due at 4.0. Deactivating it at 3.5 does not call that off,
// and 3.95 and 4.05 bracket the moment.
TEST_F(TimedTest, DestroySelfActsOnEveryActivation) {
    LoadScene(R"({"objects": [{"name": "Puff", "active": false, "components": [{"type": "DestroySelf"}]}]})");
    Ref<GameObject> puff = engine().FindAny("Puff");
    RunUntil(3.0);
    ASSERT_TRUE(puff) << "never active, never destroyed";
    puff->SetActive(true);
    RunUntil(3.5);
    puff->SetActive(false);
    RunUntil(3.95);
    EXPECT_TRUE(puff);
    RunUntil(4.05);
    EXPECT_FALSE(puff) << "1 s after activation, active or not";
}

TEST_F(TimedTest, TailSpawnerFirstCopyAtSpawnRateThenEverySpawnRate) {
    WriteFile("scenes/templates/Ember.template.json", R"({"name": "Ember", "rotation": [0, 45, 0]})");
    LoadScene(R"({"objects": [{"name": "Trail", "position": [100, 1, 100], "components": [
      {"type": "EFX_tailspawner", "ObjectSpawn": "Ember", "SpawnRate": 0.5, "AreaSpawnSize": 2}]}]})");
    RunUntil(0.48);
    EXPECT_EQ(CountNamed("Ember"), 0);
    RunUntil(0.52);
    ASSERT_EQ(CountNamed("Ember"), 1);
    GameObject* ember = engine().FindAny("Ember");
    // The spawner stands at whole coordinates, so the subtraction is exact and the whole steps can
    // be compared without a tolerance.
    const Vec3 off = ember->transform()->position() - Vec3(100, 1, 100);
    EXPECT_EQ(off.y, 0.0f);
    for (float v : {off.x, off.z}) {
        EXPECT_EQ(v, std::floor(v)) << "whole steps";
        EXPECT_GE(v, -2.0f);
        EXPECT_LT(v, 2.0f) << "[-2, 2) excludes 2";
    }
    // The template is turned 45 degrees about y, so this shows that the copy does not take its
    // rotation from the template.
    EXPECT_NEAR(glm::length(glm::eulerAngles(ember->transform()->rotation())), 0.0f, 1e-5f) << "unturned";
    // The plain pointer would dangle once the copy is destroyed; the Ref can be asked.
    Ref<GameObject> first = ember;
    RunUntil(3.3);
    // Copies appear at 0.5, 1, 1.5, 2, 2.5 and 3 s. The first goes at 0.5 + 3 = 3.5 s, so all six
    // are still there at 3.3.
    EXPECT_EQ(CountNamed("Ember"), 6) << "one each 0.5 s";
    RunUntil(3.45);
    EXPECT_TRUE(first);
    RunUntil(3.55);
    EXPECT_FALSE(first) << "each copy goes after 3 s";
}

}  // namespace
