// Bodies: resting, falling, kinematic hand-over, teleports, forces,
// explosions, constraints, drag and sleep.

#include <cmath>

#include "physics/PhysicsFixture.h"

using namespace rifle;

namespace {

// Drops, pushes, teleports and switches off bodies in a live physics world, then checks where they
// end up against hand-worked mechanics. A test builds objects with the fixture's helpers, lets
// simulated time pass with Seconds or Steps, and reads the outcome from the transform, the
// rigidbody or a raycast. Expected values rest on a step of 0.02 s and gravity of 9.81. Tolerances
// leave room for stepped integration and contact softness, while exact comparisons mark values the
// solver must not touch. Checks placed right after a call, with no step between, require that call
// to take effect at once.
class RigidbodyTest : public PhysicsFixture {};

struct RestCase {
    const char* shape;
    float restHeight;  // centre above the floor's top
};

class RestTest : public PhysicsFixture, public ::testing::WithParamInterface<RestCase> {};

// The longest fall, 2.5 m for box and sphere, takes about 0.7 s, so three seconds leave more than
// two for the bounce to die out. The height check alone could pass for a body moving through that
// height, hence the speed check after it.
TEST_P(RestTest, DroppedBodyComesToRestOnStaticBox) {
    Floor();
    GameObject* go = Make("Body", {0.3f, 3, -0.2f});
    std::string shape = GetParam().shape;
    if (shape == "box") {
        go->AddComponent<BoxCollider>();
    } else if (shape == "sphere") {
        go->AddComponent<SphereCollider>();
    } else {
        // The height counts the round caps: 1.6 overall puts the centre of an upright capsule 0.8
        // above the floor, the value in its RestCase. A capsule that toppled would rest at its
        // radius, 0.3, and fail.
        auto* c = go->AddComponent<CapsuleCollider>();
        c->SetRadius(0.3f);
        c->SetHeight(1.6f);
    }
    Rigidbody* rb = Body(go);
    Seconds(3);
    EXPECT_NEAR(go->transform()->position().y, GetParam().restHeight, 0.02f);
    EXPECT_LT(glm::length(rb->velocity()), 0.05f);
    // The object's transform is the body's pose.
    EXPECT_EQ(go->transform()->position(), rb->position());
}

// The shape string doubles as the test name suffix, so each one must be unique and made of
// letters, digits or underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(Shapes, RestTest,
                         ::testing::Values(RestCase{"box", 0.5f}, RestCase{"sphere", 0.5f}, RestCase{"capsule", 0.8f}),
                         [](const auto& info) { return std::string(info.param.shape); });

TEST_F(RigidbodyTest, KinematicBodyHoldsUntilSwitchedToDynamic) {
    GameObject* wall = Box("Wall", {0, 5, 0}, {1, 1, 1});
    Rigidbody* rb = Body(wall);
    // Set before the first step, so gravity has had no chance to move the wall when its height is
    // compared with 5.
    rb->SetKinematic(true);
    Seconds(1);
    EXPECT_FLOAT_EQ(wall->transform()->position().y, 5);

    // The fall must start from rest. Had gravity built up speed during the kinematic second, the
    // wall would leave at nearly 10 m/s and drop about 6 m instead of 1.2 m.
    rb->SetKinematic(false);
    Seconds(0.5f);
    // Free fall: about g t² / 2 = 1.2 m in half a second.
    EXPECT_NEAR(wall->transform()->position().y, 5 - 0.5f * 9.81f * 0.25f, 0.1f);
    // g t gives 0.5 × 9.81 = 4.9 m/s downwards, so -4 leaves a margin.
    EXPECT_LT(rb->velocity().y, -4);
}

TEST_F(RigidbodyTest, KinematicBodyMovedByCodePushesDynamicBodies) {
    Floor();
    GameObject* crate = Box("Crate", {2, 0.5f, 0}, {1, 1, 1});
    Body(crate);
    GameObject* pusher = Box("Pusher", {0, 0.5f, 0}, {1, 1, 1});
    Body(pusher)->SetKinematic(true);
    Seconds(0.5f);
    for (int i = 0; i < 50; ++i) {
        // The target is built from the position the last step left, so one step goes with each
        // call. Fifty moves of 0.04 m add up to 2 m, at 2 m/s. The gap to the crate is 1 m, so
        // contact comes about half-way through.
        pusher->GetComponent<Rigidbody>()->MovePosition(pusher->transform()->position() + Vec3(0.04f, 0, 0));
        Steps(1);
    }
    // The pusher's front reached x = 2.5; the crate was ahead of it.
    EXPECT_GT(crate->transform()->position().x, 2.9f);
    // The tight tolerance shows that the crate's resistance does not hold a kinematic body back.
    // The crate's own bound of 2.9 sits just under the ideal 3.0, allowing for slight overlap at
    // the contact.
    EXPECT_NEAR(pusher->transform()->position().x, 2.0f, 1e-4f);
}

TEST_F(RigidbodyTest, MovingTheObjectByCodeTeleportsTheBody) {
    Floor();
    GameObject* ball = Ball("Ball", {0, 0.5f, 0}, 0.5f);
    Rigidbody* rb = Body(ball);
    Seconds(1);

    // Only the transform is written here. The next step must take it over as the body's pose
    // rather than overwrite it with the old one.
    ball->transform()->SetPosition({5, 3, 5});
    Steps(1);
    Vec3 p = ball->transform()->position();
    EXPECT_NEAR(p.x, 5, 0.01f);
    EXPECT_NEAR(p.z, 5, 0.01f);
    // One step of gravity lowers the ball by only about 0.004 m, so 0.05 is ample for a ball that
    // starts from rest.
    EXPECT_NEAR(p.y, 3, 0.05f);
    Seconds(2);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.02f);

    // The position property moves body and object at once: rays see it now.
    rb->SetPosition({-5, 0.5f, 0});
    RaycastHit hit;
    // No step runs between SetPosition and this ray, so the query must already see the new pose.
    ASSERT_TRUE(Physics::Raycast({-5, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.gameObject, ball);
    EXPECT_EQ(ball->transform()->position(), Vec3(-5, 0.5f, 0));
}

struct ForceCase {
    ForceMode mode;
    float expectedSpeed;  // after one step, mass 2, push 10 along x
};

class ForceModeTest : public PhysicsFixture, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, SpeedAfterOneStep) {
    GameObject* go = Ball("Ball", {0, 0, 0}, 0.5f);
    // A mass of 2 separates the modes that divide by mass from those that do not; with mass 1 they
    // would agree in pairs. The last argument turns gravity off, which the check on y relies on.
    Rigidbody* rb = Body(go, 2, false);
    Steps(1);
    rb->AddForce({10, 0, 0}, GetParam().mode);
    Steps(1);
    // The four expected speeds are 0.1, 0.2, 5 and 10 m/s, far enough apart for this tolerance to
    // catch any mix-up of modes.
    EXPECT_NEAR(rb->velocity().x, GetParam().expectedSpeed, 1e-3f);
    EXPECT_NEAR(rb->velocity().y, 0, 1e-6f);
}

// Force: F/m × dt; Acceleration: a × dt; Impulse: J/m; VelocityChange: dv.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ForceCase{ForceMode::Force, 10.0f / 2 * 0.02f},
                                           ForceCase{ForceMode::Acceleration, 10.0f * 0.02f},
                                           ForceCase{ForceMode::Impulse, 10.0f / 2},
                                           ForceCase{ForceMode::VelocityChange, 10.0f}));

TEST_F(RigidbodyTest, ExplosionPushesBodiesAwayFromTheCentreFallingOffWithDistance) {
    Rigidbody* nearRight = Body(Ball("NearRight", {1, 0, 0}, 0.25f), 1, false);
    Rigidbody* farLeft = Body(Ball("FarLeft", {-3, 0, 0}, 0.25f), 1, false);
    Rigidbody* front = Body(Ball("Front", {0, 0, 2}, 0.25f), 1, false);
    Rigidbody* outside = Body(Ball("Outside", {0, 0, -6}, 0.25f), 1, false);
    Steps(1);
    // With mass 1 an impulse of 10 equals a speed change of 10. The strength falls linearly to
    // zero at radius 5, measured to the body's centre: distances 1, 3 and 2 give 8, 4 and 6. The
    // last body, 6 away, must stay exactly at rest.
    for (Rigidbody* rb : {nearRight, farLeft, front, outside}) rb->AddExplosionForce(10, {0, 0, 0}, 5, 0, ForceMode::Impulse);

    EXPECT_NEAR(nearRight->velocity().x, 10 * (1 - 1 / 5.0f), 1e-3f);
    EXPECT_NEAR(farLeft->velocity().x, -10 * (1 - 3 / 5.0f), 1e-3f);
    EXPECT_NEAR(front->velocity().z, 10 * (1 - 2 / 5.0f), 1e-3f);
    EXPECT_EQ(outside->velocity(), Vec3(0));
    EXPECT_NEAR(nearRight->velocity().y, 0, 1e-5f);

    // Lowering the centre for the direction throws level bodies upwards,
    // with the same strength.
    Rigidbody* lifted = Body(Ball("Lifted", {10, 0, 0}, 0.25f), 1, false);
    Steps(1);
    lifted->AddExplosionForce(10, {12, 0, 0}, 4, 2, ForceMode::VelocityChange);
    Vec3 v = lifted->velocity();
    // The strength uses the distance to the real centre: 2 of 4 leaves half, so 5 m/s. Measuring
    // from the lowered centre, about 2.83 away, would give only 2.9.
    EXPECT_NEAR(glm::length(v), 10 * (1 - 2 / 4.0f), 1e-3f);
    EXPECT_NEAR(v.x, -v.y, 1e-3f);  // from (12, -2, 0) towards (10, 0, 0)
    EXPECT_GT(v.y, 0);
}

TEST_F(RigidbodyTest, ConstraintsConfineTheBodyToAPlane) {
    Floor();
    GameObject* cloud = Box("Cloud", {0, 2, 0}, {1, 0.5f, 1});
    Rigidbody* rb = Body(cloud);
    // What stays free is movement along X and Y and spin about Z. The impulse below has a twist
    // about all three axes, (-1, -1, 1.4), so each frozen rotation is really put to the test.
    rb->SetConstraints(RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotationX |
                       RigidbodyConstraints::FreezeRotationY);
    Steps(1);
    // A push with every component, applied off-centre so it also twists.
    rb->AddForceAtPosition({3, 4, 5}, cloud->transform()->position() + Vec3(0.5f, 0.2f, 0.5f), ForceMode::Impulse);
    Seconds(1);
    Vec3 p = cloud->transform()->position();
    EXPECT_FLOAT_EQ(p.z, 0);
    EXPECT_GT(p.x, 1);
    Vec3 axis = glm::axis(cloud->transform()->rotation());
    // A rotation close to zero has no meaningful axis, so the axis is compared only once the body
    // has visibly turned. Its sign depends on the direction of spin, hence the abs.
    if (glm::angle(cloud->transform()->rotation()) > 1e-3f) {
        EXPECT_NEAR(std::abs(axis.z), 1, 1e-3f);
    }
    EXPECT_FLOAT_EQ(rb->velocity().z, 0);
}

TEST_F(RigidbodyTest, DragSlowsAndGravityCanBeTurnedOff) {
    Rigidbody* dragged = Body(Ball("Dragged", {0, 10, 0}, 0.25f), 1, false);
    Rigidbody* free = Body(Ball("Free", {0, 20, 0}, 0.25f), 1, false);
    dragged->SetDrag(1);
    dragged->SetVelocity({1, 0, 0});
    free->SetVelocity({1, 0, 0});
    Seconds(1);
    // Drag 1 decays speed as e^-t, 0.368 after one second. Scaling by 0.98 in each of 50 steps
    // gives 0.364, which also fits.
    EXPECT_NEAR(dragged->velocity().x, std::exp(-1.0f), 0.02f);
    EXPECT_NEAR(free->velocity().x, 1, 1e-4f);
    EXPECT_NEAR(free->transform()->position().y, 20, 1e-4f);

    free->SetUseGravity(true);
    Seconds(1);
    EXPECT_NEAR(free->velocity().y, -9.81f, 0.05f);

    // Without gravity the falling body must keep the speed it has, neither gaining more nor being
    // stopped.
    Physics::SetGravity({0, 0, 0});
    Vec3 before = free->velocity();
    Seconds(1);
    EXPECT_NEAR(free->velocity().y, before.y, 1e-4f);
}

TEST_F(RigidbodyTest, RestingBodyFallsAsleepAndWakesWhenAsked) {
    Floor();
    Rigidbody* rb = Body(Box("Crate", {0, 0.5f, 0}, {1, 1, 1}));
    Rigidbody* restless = Body(Box("Restless", {3, 0.5f, 0}, {1, 1, 1}));
    // A threshold of zero leaves no speed slow enough to count as rest, so this crate stays awake
    // beside an equally still one that sleeps. They stand 2 m apart and cannot disturb each other.
    restless->SetSleepThreshold(0);
    Seconds(4);
    EXPECT_TRUE(rb->IsSleeping());
    EXPECT_FALSE(restless->IsSleeping());
    rb->WakeUp();
    EXPECT_FALSE(rb->IsSleeping());
    rb->AddForce({0, 8, 0}, ForceMode::VelocityChange);
    // Ten steps are 0.2 s: 0.5 + 8 × 0.2 - 0.2 puts the crate near 1.9, well over 1.
    Steps(10);
    EXPECT_GT(rb->transform()->position().y, 1);
}

TEST_F(RigidbodyTest, DeactivatedBodyLeavesTheWorldAndComesBack) {
    Floor();
    GameObject* ball = Ball("Ball", {0, 0.5f, 0}, 0.5f);
    Rigidbody* rb = Body(ball);
    Seconds(0.5f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.rigidbody, rb);

    ball->SetActive(false);
    // Leaving the world takes no step: the same ray that just hit the ball must now go through to
    // the floor.
    EXPECT_FALSE(rb->inWorld());
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.gameObject->name, "Floor");

    ball->SetActive(true);
    ball->transform()->SetPosition({0, 3, 0});
    Seconds(2);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.02f);
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
    // The same Rigidbody pointer as before shows that the component survived the round trip.
    EXPECT_EQ(hit.rigidbody, rb);
}

}  // namespace
