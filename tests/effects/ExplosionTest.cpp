// Explosions: the push on bodies in reach, and the debris copies with their
// count, scatter, size, push, lifetime and the layer-2 switch.

#include "EffectsFixture.h"
#include "effects/EFX_ExplosionObject.h"
#include "platform/engine/Random.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

using namespace rifle;

namespace {

using ExplosionTest = EffectsFixture;

// Blast has no position of its own, so distances are measured from the origin: Near at 3 is inside
// Radius 8, Far at 12 is outside. Both bodies have gravity off, so a y velocity on Near must come
// from the blast. Wall has a collider but no Rigidbody, which makes the blast meet a collider it
// cannot push.
TEST_F(ExplosionTest, PushesOnlyBodiesWithinItsRadiusOutwardsAndUpwards) {
    LoadScene(R"({"objects": [
      {"name": "Near", "position": [3, 0, 0], "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "useGravity": false}]},
      {"name": "Far", "position": [12, 0, 0], "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "useGravity": false}]},
      {"name": "Wall", "position": [-3, 0, 0], "components": [{"type": "BoxCollider"}]},
      {"name": "Blast", "components": [{"type": "EFX_Explosion", "Force": 500, "Radius": 8}]}]})");
    Frames(3);
    const Vec3 near = Get<Rigidbody>("Near")->velocity();
    EXPECT_GT(near.x, 0.1f) << "pushed away from the centre";
    EXPECT_GT(near.y, 0.01f) << "the upward modifier lifts it";
    // Exact equality is meant: a body out of reach gets no push at all, not merely a small one.
    EXPECT_EQ(Get<Rigidbody>("Far")->velocity(), Vec3(0, 0, 0));
}

struct DebrisCase {
    const char* name;
    // Spliced into the component's JSON right after a comma, so it must hold at least one member
    // and have no comma at either end.
    const char* fields;
    int copies;
    bool templateScale;  // copies keep the template's (2, 2, 2)
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base beside the fixture's own.
class DebrisTest : public EffectsFixture, public ::testing::WithParamInterface<DebrisCase> {};

TEST_P(DebrisTest, SpawnsItsCopiesAroundItself) {
    const DebrisCase& c = GetParam();
    // The template has to exist before the scene that names it runs. Its scale of 2 lies outside
    // the 10 to 19 of the default sizes, so the two outcomes cannot be confused.
    WriteFile("scenes/templates/Chunk.template.json",
              R"({"name": "Chunk", "scale": [2, 2, 2], "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "useGravity": false}]})");
    LoadScene(std::string(R"({"objects": [{"name": "Boom", "position": [10, 5, 0], "components": [
      {"type": "EFX_ExplosionObject", "Objcet": "Chunk", "Force": [100, 0, 100], )") + c.fields + "}]}]}");
    Frames(1);
    ASSERT_EQ(CountNamed("Chunk"), c.copies) << c.name;
    // Returning false keeps the walk going, so every copy is checked and not just the first.
    engine().Walk([&](GameObject* go) {
        if (go->name != "Chunk") return false;
        const Vec3 off = go->transform()->position() - Vec3(10, 5, 0);
        // postitionoffset 2, divided by 10.
        for (int i = 0; i < 3; ++i) EXPECT_LE(std::abs(off[i]), 0.2f + 1e-5f) << c.name;
        const Vec3 s = go->transform()->localScale();
        if (c.templateScale) {
            EXPECT_EQ(s, Vec3(2, 2, 2)) << c.name;
        } else {
            // Default sizes are whole numbers from 10 to 19, the same on all three axes, and they
            // replace the template's 2.
            EXPECT_GE(s.x, 10.0f);
            EXPECT_LT(s.x, 20.0f);
            EXPECT_EQ(s.x, std::floor(s.x)) << "a whole size";
            EXPECT_EQ(s, Vec3(s.x, s.x, s.x));
        }
        return false;
    }, true);
    // RunUntil takes absolute game time, not a duration. 1.9 and 2.1 bracket the default lifetime
    // of 2 s.
    RunUntil(1.9);
    EXPECT_EQ(CountNamed("Chunk"), c.copies);
    RunUntil(2.1);
    EXPECT_EQ(CountNamed("Chunk"), 0) << "gone after LifeTimeObject";
}

// A random count comes from [1, Num), which is empty for Num 1, so that case pins the result to
// one copy. With Num 0 the scale flag is not read, since the walk finds no copy.
INSTANTIATE_TEST_SUITE_P(Cases, DebrisTest, ::testing::Values(
    DebrisCase{"fixed count, default sizes", R"("Num": 5)", 5, false},
    DebrisCase{"random with Num 1 gives the one copy", R"("Num": 1, "random": true)", 1, false},
    DebrisCase{"Scale 0 keeps the template's scale", R"("Num": 3, "Scale": 0)", 3, true},
    DebrisCase{"no count, no copies", R"("Num": 0)", 0, true}));

TEST_F(ExplosionTest, RandomCountStaysBelowNum) {
    WriteFile("scenes/templates/Chunk.template.json", R"({"name": "Chunk"})");
    for (int run = 0; run < 8; ++run) {
        // Fixed seeds 0 to 7 give several draws yet the same ones on each run of the test. Each
        // load also has to clear the copies of the run before, or the upper bound of 2 would soon
        // fail.
        Random::InitState(static_cast<std::uint64_t>(run));
        LoadScene(R"({"objects": [{"name": "Boom", "components": [{"type": "EFX_ExplosionObject", "Objcet": "Chunk", "Num": 3, "random": true}]}]})");
        Frames(1);
        const int n = CountNamed("Chunk");
        EXPECT_GE(n, 1);
        EXPECT_LE(n, 2) << "[1, 3) excludes 3";
    }
}

TEST_F(ExplosionTest, DebrisAreShovedAndLayerTwoStopsCollidingWithItselfOnceOneStarts) {
    WriteFile("scenes/templates/Chunk.template.json",
              R"({"name": "Chunk", "layer": 2, "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "useGravity": false}]})");
    // The switch belongs to Physics and not to an object, so the test first makes sure that it
    // starts off.
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(2, 2));
    LoadScene(R"({"objects": [{"name": "Boom", "components": [
      {"type": "EFX_ExplosionObject", "Objcet": "Chunk", "Num": 4, "Force": [300, 300, 300], "Scale": 0}]}]})");
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(2, 2)) << "not before it starts";
    Frames(1);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(2, 2));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(2, 0)) << "only layer 2 with itself";
    Frames(3);
    int moving = 0;
    engine().Walk([&](GameObject* go) {
        // Boom passes through here too and has no Rigidbody, hence the null check. With gravity
        // off and layer 2 ignoring itself, the speed comes from Force.
        if (Rigidbody* b = go->GetComponent<Rigidbody>(); b && go->name == "Chunk") moving += glm::length(b->velocity()) > 0.01f;
        return false;
    }, true);
    EXPECT_EQ(moving, 4);
}

TEST_F(ExplosionTest, NoTemplateStopsAfterTheLayerSwitch) {
    LoadScene(R"({"objects": [{"name": "Boom", "components": [{"type": "EFX_ExplosionObject", "Num": 5}]}]})");
    Frames(1);
    // The switch is on although there is nothing to copy, so it has to be set before the component
    // gives up for want of a template.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(2, 2));
    EXPECT_EQ(engine().FindAny("Boom")->GetComponent<EFX_ExplosionObject>()->Num, 5);
}

}  // namespace
