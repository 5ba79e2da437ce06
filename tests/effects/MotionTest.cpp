// Effects that move their object: the slash's growth and clamp, wind on a
// body, the wandering trail head, and the component-wise random turn.

#include "EffectsFixture.h"
#include "effects/EFX_Wind.h"
#include "effects/EFX_tailtransformer.h"
#include "platform/engine/Random.h"
#include "platform/physics/Rigidbody.h"

using namespace rifle;

namespace {

using MotionTest = EffectsFixture;

// After 0.5 s Cut's x is 1 + 2 × 0.5 = 2, while its y would be -1 and is held at 0. Default
// reaches 1.5, a speed of 1 on both axes. The tolerance of 0.05 leaves room for the growth of a
// frame or so.
TEST_F(MotionTest, SlashGrowsInXAndYAndClampsYAtZero) {
    LoadScene(R"({"objects": [
      {"name": "Cut", "scale": [1, 1, 1], "components": [{"type": "EFX_Slash", "speed": [2, -4, 9]}]},
      {"name": "Default", "scale": [1, 1, 1], "components": [{"type": "EFX_Slash"}]}]})");
    RunUntil(0.5);
    const Vec3 s = engine().FindAny("Cut")->transform()->localScale();
    EXPECT_NEAR(s.x, 2.0f, 0.05f);
    EXPECT_EQ(s.y, 0.0f) << "1 - 4 × 0.5 is below 0";
    EXPECT_EQ(s.z, 1.0f) << "speed.z is not used";
    const Vec3 d = engine().FindAny("Default")->transform()->localScale();
    EXPECT_NEAR(d.x, 1.5f, 0.05f);
    EXPECT_NEAR(d.y, 1.5f, 0.05f);
    EXPECT_EQ(d.z, 1.0f);
}

// Each axis of speed is shifted by up to its speedRedirect either way: x lands in [1, 3], y stays
// 0 and z lands in [-0.5, 0.5].
TEST_F(MotionTest, WindVariesItsSpeedOnceAndAddsItToTheBodyEachSecond) {
    LoadScene(R"({"objects": [{"name": "Leaf", "components": [
      {"type": "SphereCollider"}, {"type": "Rigidbody", "useGravity": false},
      {"type": "EFX_Wind", "speed": [2, 0, 0], "speedRedirect": [1, 0, 0.5]}]}]})");
    Frames(1);
    auto* wind = Get<EFX_Wind>("Leaf");
    // A copy, so the later comparison can tell whether the component changed its speed again.
    const Vec3 speed = wind->speed;
    EXPECT_GE(speed.x, 1.0f);
    EXPECT_LE(speed.x, 3.0f);
    EXPECT_EQ(speed.y, 0.0f);
    EXPECT_LE(std::abs(speed.z), 0.5f);
    RunUntil(1.0);
    EXPECT_EQ(wind->speed, speed) << "varied once, at start";
    // The wind acts as an acceleration: after 1 s the body's velocity is about equal to speed. A
    // varied speed.x of 2.4, say, gives a v.x near 2.4.
    const Vec3 v = Get<Rigidbody>("Leaf")->velocity();
    EXPECT_NEAR(v.x, speed.x, 0.1f);
    EXPECT_NEAR(v.z, speed.z, 0.1f);
}

// The minimum and maximum are equal, so the random target is bound to be (-5, 0, 20), and picking
// again would give the same point.
TEST_F(MotionTest, TrailHeadPicksItsFirstTargetAtRedirectRateThenHomesOnIt) {
    LoadScene(R"({"objects": [{"name": "Head", "position": [-5, 0, 0], "rotation": [0, 90, 0], "components": [{"type": "EFX_tailtransformer",
      "DirectionRandomMin": [-5, 0, 20], "DirectionRandomMax": [-5, 0, 20], "Speed": 2}]}]})");
    Transform* t = engine().FindAny("Head")->transform();
    auto* head = engine().FindAny("Head")->GetComponent<EFX_tailtransformer>();
    Frames(1);
    // Until redirectRate has passed it heads for the target it has, (0, 0, 0),
    // which is along its +x: dead ahead, so no turn yet.
    EXPECT_NEAR(t->forward().x, 1.0f, 1e-4f);
    EXPECT_NEAR(t->position().x, -5 + 2 * kDt, 1e-4f);
    // 0.45 and 0.55 bracket the default redirectRate of 0.5 s.
    RunUntil(0.45);
    EXPECT_EQ(head->target, Vec3(0, 0, 0));
    RunUntil(0.55);
    EXPECT_EQ(head->target, Vec3(-5, 0, 20));
    RunUntil(2.5);
    EXPECT_GT(glm::dot(t->forward(), glm::normalize(head->target - t->position())), 0.99f) << "turned onto its target";
    // About 2 s remain after the first pick. At speed 2 that allows at most 4 units along z, so
    // 2.5 leaves room for the turn from +x.
    EXPECT_GT(t->position().z, 2.5f);
}

// The x, then y, then z component of the rotation replaced by that of a
// fresh random rotation, normalised at each write.
Quat Replay(Quat q) {
    // Order matters: each pass draws a new rotation, and normalising rescales the components
    // already written, so x ends up scaled twice more after its own pass. w is not replaced, only
    // rescaled.
    for (int axis = 0; axis < 3; ++axis) {
        const Quat r = Random::rotationUniform();
        if (axis == 0) q.x = r.x;
        if (axis == 1) q.y = r.y;
        if (axis == 2) q.z = r.z;
        q = glm::normalize(q);
    }
    return q;
}

TEST_F(MotionTest, RandomTurnsReplaceOneQuaternionComponentAtATime) {
    for (const char* comp : {R"({"type": "EFX_Randomrotation"})", R"({"type": "EFX_ParticleSetting", "RandomRotation": true})"}) {
        // Seeded before the load and again before Replay, so both sides draw the same numbers. A
        // further draw by the scene before the turn would break the match.
        Random::InitState(7);
        LoadScene(std::string(R"({"objects": [{"name": "Spark", "rotation": [10, 20, 30], "components": [)") + comp + "]}]}");
        // Read before the first frame, because that frame makes the turn and Replay needs the
        // rotation from before it.
        const Quat start = engine().FindAny("Spark")->transform()->rotation();
        Frames(1);
        const Quat got = engine().FindAny("Spark")->transform()->rotation();
        Random::InitState(7);
        const Quat want = Replay(start);
        EXPECT_NEAR(got.x, want.x, 1e-5f) << comp;
        EXPECT_NEAR(got.y, want.y, 1e-5f) << comp;
        EXPECT_NEAR(got.z, want.z, 1e-5f) << comp;
        EXPECT_NEAR(got.w, want.w, 1e-5f) << comp;
    }
    LoadScene(R"({"objects": [{"name": "Still", "rotation": [10, 20, 30], "components": [{"type": "EFX_ParticleSetting"}]}]})");
    const Quat before = engine().FindAny("Still")->transform()->rotation();
    Frames(1);
    EXPECT_EQ(engine().FindAny("Still")->transform()->rotation(), before) << "RandomRotation off";
}

}  // namespace
