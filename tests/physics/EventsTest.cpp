// Trigger and contact callbacks: exact steps, both sides, the layer matrix,
// and objects that go away while they touch.

#include "physics/PhysicsFixture.h"

using namespace rifle;

namespace {

// The expected step numbers come from hand-worked straight flight, so changing the step length, or
// the speed or radius in Flyer, shifts them.
class EventsTest : public PhysicsFixture {
protected:
    // A ball of radius 0.25 flying along x at 5 m/s (0.1 per step), no gravity.
    Rigidbody* Flyer(const std::string& name, float startX) {
        Rigidbody* rb = Body(Ball(name, {startX, 0, 0}, 0.25f), 1, false);
        rb->SetVelocity({5, 0, 0});
        return rb;
    }
};

// The start at -2.03 keeps every sampled position at least 0.02 away from the border at 0.75, so
// rounding cannot move an event to another step. Step 12 is still outside at -0.83, and step 28 is
// outside again at 0.77.
TEST_F(EventsTest, BodyPassingThroughTriggerGetsEnterOnceStayEachStepExitOnce) {
    GameObject* zone = Box("Zone", {0, 0, 0}, {1, 1, 1}, true);
    Probe* zoneProbe = Listen(zone);
    Rigidbody* ball = Flyer("Ball", -2.03f);
    Probe* ballProbe = Listen(ball->gameObject());
    Seconds(1);

    // After step k the ball is at -2.03 + 0.1 k; it overlaps while |x| <= 0.75:
    // steps 13 (x = -0.73) to 27 (x = 0.67).
    for (Probe* p : {zoneProbe, ballProbe}) {
        // Both sides must see the same steps. Enter takes step 13 for itself, so the stays run
        // from 14 to 27, which makes 14 of them, and the exit comes on the first step without
        // overlap.
        EXPECT_EQ(p->Steps("TriggerEnter"), std::vector<long long>{13});
        std::vector<long long> stays = p->Steps("TriggerStay");
        ASSERT_EQ(stays.size(), 14u);
        EXPECT_EQ(stays.front(), 14);
        EXPECT_EQ(stays.back(), 27);
        EXPECT_EQ(p->Steps("TriggerExit"), std::vector<long long>{28});
    }
    EXPECT_EQ(zoneProbe->log.front(), "TriggerEnter Ball @13");
    EXPECT_EQ(ballProbe->log.front(), "TriggerEnter Zone @13");
    EXPECT_EQ(ballProbe->Count("CollisionEnter"), 0);  // triggers do not push or collide
    EXPECT_NEAR(ball->velocity().x, 5, 1e-4f);
}

// The pillar stands inside the zone for all three steps but has no Rigidbody, so it must leave no
// entry. The lift is reported although it is kinematic and never moves.
TEST_F(EventsTest, StaticTriggerReportsBodiesButNotTheStaticLevel) {
    GameObject* zone = Box("Zone", {0, 0, 0}, {4, 4, 4}, true);
    Probe* probe = Listen(zone);
    Box("Pillar", {0, 0, 0}, {1, 6, 1});
    GameObject* lift = Box("Lift", {1, 0, 0}, {1, 1, 1});
    Body(lift)->SetKinematic(true);
    Steps(3);
    EXPECT_EQ(probe->log, (std::vector<std::string>{"TriggerEnter Lift @1", "TriggerStay Lift @2", "TriggerStay Lift @3"}));
}

// The collider sits on the child and the Rigidbody on the parent. Both get the callback, while the
// zone is told of the object that owns the collider, Bumper, not of Car.
TEST_F(EventsTest, ColliderOnAChildOfABodyReportsToBothObjects) {
    GameObject* zone = Box("Zone", {0, 0, 0}, {1, 1, 1}, true);
    GameObject* car = Make("Car", {-3, 0, 0});
    Rigidbody* rb = Body(car, 1, false);
    GameObject* bumper = Ball("Bumper", {-3, 0, 0}, 0.25f);
    bumper->transform()->SetParent(car->transform());
    Probe* carProbe = Listen(car);
    Probe* bumperProbe = Listen(bumper);
    Probe* zoneProbe = Listen(zone);
    rb->SetVelocity({5, 0, 0});
    // One second carries the bumper from x = -3 to 2, past the zone's far side, so the exit is
    // also seen.
    Seconds(1);
    EXPECT_EQ(carProbe->Count("TriggerEnter"), 1);
    EXPECT_EQ(bumperProbe->Count("TriggerEnter"), 1);
    EXPECT_EQ(zoneProbe->log.front().substr(0, 19), "TriggerEnter Bumper");
    EXPECT_EQ(carProbe->Count("TriggerExit"), 1);
}

TEST_F(EventsTest, BallDroppedOnFloorCallsCollisionEnterOnceOnBoth) {
    GameObject* floor = Floor();
    Probe* floorProbe = Listen(floor);
    GameObject* ball = Ball("Ball", {0, 2.5f, 0}, 0.5f);
    Rigidbody* rb = Body(ball);
    Probe* ballProbe = Listen(ball);
    Seconds(3);
    // These are ASSERTs because collisions[0] is read below and would not exist without an enter.
    ASSERT_EQ(ballProbe->Count("CollisionEnter"), 1);
    ASSERT_EQ(floorProbe->Count("CollisionEnter"), 1);

    // This reference points into the probe's vector. A later CollisionEnter may make the vector
    // grow and move its items, so do not use it after the second Seconds call.
    const Collision& hit = ballProbe->collisions[0];
    EXPECT_EQ(hit.gameObject, floor);
    EXPECT_EQ(hit.collider, floor->GetComponent<BoxCollider>());
    // The floor has a collider but no Rigidbody, so the ball's side reports null here, while the
    // floor's side reports rb.
    EXPECT_EQ(hit.rigidbody, nullptr);
    ASSERT_FALSE(hit.contacts.empty());
    EXPECT_GT(hit.contacts[0].normal.y, 0.99f);  // pushes the ball up
    EXPECT_NEAR(hit.contacts[0].point.y, 0, 0.05f);
    // Fell 2 m: about sqrt(2 g h) = 6.3 m/s, seen from the ball.
    EXPECT_NEAR(hit.relativeVelocity.y, 6.3f, 0.4f);

    // The two sides mirror each other. The normal points towards the object that receives the
    // call, and the relative velocity is the other's minus its own: about +6.3 for the ball and
    // -6.3 for the floor.
    const Collision& seenByFloor = floorProbe->collisions[0];
    EXPECT_EQ(seenByFloor.gameObject, ball);
    EXPECT_EQ(seenByFloor.rigidbody, rb);
    EXPECT_LT(seenByFloor.contacts[0].normal.y, -0.99f);
    EXPECT_NEAR(seenByFloor.relativeVelocity.y, -hit.relativeVelocity.y, 1e-4f);

    // Leaving and landing again is a new contact.
    rb->AddForce({0, 5, 0}, ForceMode::VelocityChange);
    // A jump at 5 m/s lasts about 2 * 5 / 9.81 = 1 s, so three seconds cover the second landing.
    Seconds(3);
    EXPECT_EQ(ballProbe->Count("CollisionEnter"), 2);
    EXPECT_EQ(floorProbe->Count("CollisionEnter"), 2);
}

// The debris falls through both the zone and the floor. The crate drops at x = 4, clear of the
// zone, and proves that the floor still stops other layers.
TEST_F(EventsTest, IgnoredLayerPairNeitherCollidesNorTriggers) {
    constexpr int kDebris = 8, kLevel = 9;
    Physics::IgnoreLayerCollision(kDebris, kLevel);
    // The pair was set as (8, 9) and is read as (9, 8), since the matrix is symmetric. Ignoring a
    // pair does not make a layer ignore itself.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kLevel, kDebris));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(kDebris, kDebris));

    GameObject* floor = Floor();
    floor->layer = kLevel;
    Probe* floorProbe = Listen(floor);
    GameObject* zone = Box("Zone", {0, 3, 0}, {2, 1, 2}, true);
    zone->layer = kLevel;
    Probe* zoneProbe = Listen(zone);
    GameObject* debris = Ball("Debris", {0, 5, 0}, 0.25f);
    debris->layer = kDebris;
    Body(debris);
    GameObject* crate = Ball("Crate", {4, 5, 0}, 0.25f);  // default layer: lands
    Body(crate);
    Seconds(2);

    // Two seconds of free fall are about 19.6 m, so the debris ends far below -5 unless something
    // held it up.
    EXPECT_LT(debris->transform()->position().y, -5);
    EXPECT_NEAR(crate->transform()->position().y, 0.25f, 0.02f);
    ASSERT_EQ(floorProbe->log.size(), 1u);
    // rfind with position 0 is a prefix test, which leaves the landing step open.
    EXPECT_EQ(floorProbe->log[0].rfind("CollisionEnter Crate @", 0), 0u);
    EXPECT_TRUE(zoneProbe->log.empty());
}

TEST_F(EventsTest, IgnoringALayerPairLaterDropsBodiesAlreadyResting) {
    GameObject* floor = Floor();
    floor->layer = 9;
    GameObject* crate = Box("Crate", {0, 0.5f, 0}, {1, 1, 1});
    crate->layer = 8;
    Rigidbody* rb = Body(crate);
    Seconds(3);
    // The crate must be asleep first: the test is that a change of the matrix also reaches a body
    // that no longer moves.
    ASSERT_TRUE(rb->IsSleeping());
    Physics::IgnoreLayerCollision(8, 9);
    // Free fall for one second takes the crate from 0.5 to about -4.4.
    Seconds(1);
    EXPECT_LT(crate->transform()->position().y, -2);
    Physics::IgnoreLayerCollision(8, 9, false);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 9));
}

// The zone's log is compared as a whole, so an unwanted exit or stay would show up as an extra
// entry.
TEST_F(EventsTest, DestroyedObjectLeavesTheWorldWithoutExitCalls) {
    GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    Probe* zoneProbe = Listen(zone);
    GameObject* ball = Ball("Ball", {0, 0, 0}, 0.25f);
    Body(ball, 1, false);
    Listen(ball);
    Steps(2);
    ASSERT_EQ(zoneProbe->log, (std::vector<std::string>{"TriggerEnter Ball @1", "TriggerStay Ball @2"}));

    DestroyImmediate(ball);
    Steps(3);
    EXPECT_EQ(zoneProbe->log.size(), 2u);
    // The ball's probe went with the ball, so its entries are read from the journal.
    EXPECT_EQ(JournalOf("Ball"), (std::vector<std::string>{"TriggerEnter Zone @1", "TriggerStay Zone @2"}));

    // Deactivated: forgotten too; active again: a fresh enter.
    GameObject* other = Ball("Other", {0, 0, 0}, 0.25f);
    Body(other, 1, false);
    Steps(1);
    other->SetActive(false);
    Steps(2);
    other->SetActive(true);
    Steps(1);
    // Steps keep counting across the whole test: 2 + 3 are done before Other appears, so it enters
    // at 6, is inactive for 7 and 8, and enters again at 9. Neither the destroyed nor the
    // deactivated object leaves a TriggerExit.
    EXPECT_EQ(zoneProbe->log, (std::vector<std::string>{"TriggerEnter Ball @1", "TriggerStay Ball @2", "TriggerEnter Other @6",
                                                        "TriggerEnter Other @9"}));
}

// Destroys the other object from inside a collision callback and from inside a trigger callback,
// while the world is still reporting that step. The runner meets the zone when its centre passes x
// = 3.5.
TEST_F(EventsTest, CallbackMayDestroyTheOtherObject) {
    GameObject* floor = Floor();
    Listen(floor)->destroyOtherOnEnter = true;
    GameObject* zone = Box("Zone", {5, 1, 0}, {2, 2, 2}, true);
    Listen(zone)->destroyOtherOnEnter = true;
    // A Ref tests false once its object is destroyed, so it can be checked afterwards where a raw
    // pointer would dangle.
    Ref<GameObject> ball = Ball("Ball", {0, 1, 0}, 0.5f);
    Body(ball);
    Listen(ball);
    Ref<GameObject> runner = Ball("Runner", {2, 1, 0}, 0.5f);
    Body(runner, 1, false)->SetVelocity({10, 0, 0});
    Listen(runner);
    Seconds(1);

    EXPECT_FALSE(ball);
    EXPECT_FALSE(runner);
    // The older collider's side runs first: the floor and the zone took the
    // others before they heard anything.
    ASSERT_EQ(JournalOf("Floor").size(), 1u);
    EXPECT_EQ(JournalOf("Floor")[0].rfind("CollisionEnter Ball @", 0), 0u);
    EXPECT_TRUE(JournalOf("Ball").empty()) << testing::PrintToString(ProbeJournal());
    EXPECT_TRUE(JournalOf("Runner").empty());
    // One entry means that neither a stay nor an exit follows the enter whose callback destroyed
    // the runner.
    EXPECT_EQ(JournalOf("Zone").size(), 1u);
    // Ball and Runner had the only bodies. The ray then checks that queries still work and find
    // the floor where the ball had been.
    EXPECT_EQ(world().bodies().size(), 0u);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.gameObject, floor);
}

}  // namespace
