// Ambient behaviours: spinners, the curve-driven turner, drifting clouds
// replacing themselves one for one, scrolling water.

#include "CombatFixture.h"
#include "combat/CloudScript.h"
#include "combat/WaterMove.h"
#include "platform/engine/Time.h"
#include "platform/render/MeshRenderer.h"

using namespace rifle;

namespace {

using AmbientTest = CombatFixture;

TEST_F(AmbientTest, SpinnersTurnByTheirRates) {
    LoadScene(R"({"objects": [
      {"name": "Fan", "components": [{"type": "RotationController", "speedX": 0, "speedY": 90, "speedZ": 0}]},
      {"name": "Sign", "components": [{"type": "Rotator", "curve": [[0, 1], [10, 1]], "speed": 2}]}]})");
    Frames(30);  // half a second
    // speedY is in degrees per second: 90 over half a second is 45.
    EXPECT_NEAR(engine().FindAny("Fan")->transform()->eulerAngles().y, 45.0f, 0.01f);
    // The curve's value is a turn per frame: 30 frames × 1 × 2 degrees.
    EXPECT_NEAR(engine().FindAny("Sign")->transform()->eulerAngles().y, 60.0f, 0.01f);
}

TEST_F(AmbientTest, CloudsDriftLeftAndReplaceThemselvesOneForOne) {
    // All six templates name their object Cloud, so the lookup below works whichever one is
    // spawned.
    for (int i = 0; i < 6; ++i)
        WriteFile("scenes/templates/Cloud" + std::to_string(i) + ".template.json",
                  R"({"name": "Cloud", "components": [{"type": "CloudScript"}]})");
    LoadScene(R"({"objects": [{"name": "Env", "components": [{"type": "EnvironmentScript",
        "clouds": ["Cloud0", "Cloud1", "Cloud2", "Cloud3", "Cloud4", "Cloud5"]}]}]})");
    Frames(1);
    GameObject* first = engine().FindAny("Cloud");
    ASSERT_NE(first, nullptr);
    Vec3 p = first->transform()->position();
    EXPECT_FLOAT_EQ(p.x, 15.0f);
    EXPECT_GE(p.y, 2.0f);
    EXPECT_LE(p.y, 4.0f);
    Frames(1);
    auto* cloud = first->GetComponent<CloudScript>();
    EXPECT_GE(cloud->velocityValue, -3.0f);
    EXPECT_LE(cloud->velocityValue, 0.0f);
    cloud->velocityValue = -30.0f;  // across the sky in one second
    // The Ref goes null once the object is destroyed, which the raw pointer cannot show.
    Ref<GameObject> gone = first;
    // A little over one second at 60 frames per second, enough for the first cloud to leave. Its
    // replacement moves at 3 units per second at most, so it is still in the sky when the clouds
    // are counted.
    Frames(70);
    EXPECT_FALSE(gone) << "the first cloud left the sky";
    int count = 0;
    engine().Walk([&](GameObject* go) { count += go->GetComponent<CloudScript>() != nullptr; return false; }, true);
    EXPECT_EQ(count, 1);
}

TEST_F(AmbientTest, TooFewCloudTemplatesIsLoggedNotACrash) {
    LogCapture log;
    // The clouds list is left out altogether, so there are no templates to pick from.
    LoadScene(R"({"objects": [{"name": "Env", "components": [{"type": "EnvironmentScript"}]}]})");
    Frames(1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "/Env: clouds needs 6 templates"));
}

TEST_F(AmbientTest, WaterScrollsItsRenderersTextureWithGameTime) {
    LoadScene(R"({"objects": [{"name": "Lake", "components": [
      {"type": "MeshFilter", "mesh": "cube"},
      {"type": "MeshRenderer", "materials": [{"name": "Water"}]},
      {"type": "WaterMove", "scrollSpeed": 0.5, "scrollSpeed2": 0.25}]}]})");
    Frames(60);
    MaterialRef m = Get<MeshRenderer>("Lake")->sharedMaterial();
    float t = static_cast<float>(Time::time);
    Vec2 o = m->mainTextureOffset();
    // The offset may lag the clock by one frame. A frame is 1/60 s, under the 0.02 s allowed here,
    // and 1e-4 covers rounding. scrollSpeed2 drives x, and scrollSpeed drives y with its sign
    // turned.
    EXPECT_NEAR(o.x, 0.25f * t, 0.02f * 0.25f + 1e-4f);
    EXPECT_NEAR(o.y, -0.5f * t, 0.02f * 0.5f + 1e-4f);
    // Guards the two checks above, which would also pass with a clock stuck at zero.
    EXPECT_GT(t, 0.9f);
}

}  // namespace
