// Patrols: a rifleman walks his patrol points in turn and pauses at each for
// patrolWait, however often he thinks (far walkers think at a quarter of the
// rate); a designer's starting index out of range starts at a real point.

#include <gtest/gtest.h>

#include <cmath>

#include "FrameworkFixture.h"
#include "platform/engine/Time.h"

using namespace rifle;

namespace {

// A blind, deaf walker at z = 10 with points at z = 14 and z = 20 (no
// navigation agent, so he walks straight).
std::string Walker(float farDistance, int patrolIndex) {
    return R"({"name": "Walker", "tag": "Enemy", "position": [0, 0, 10], "components": [
        {"type": "CharacterDamage", "hitPoints": 100, "maximumHitPoints": 100},
        {"type": "AI", "sightRange": 0.5, "hearingRange": 0, "walkSpeed": 2, "patrolWait": 2, "thinkInterval": 0.1,
         "farDistance": )" + std::to_string(farDistance) + R"(, "patrolIndex": )" + std::to_string(patrolIndex) + R"(,
         "patrolPoints": ["/Route/P0", "/Route/P1"]}]},
      {"name": "Route", "children": [{"name": "P0", "position": [0, 0, 14]}, {"name": "P1", "position": [0, 0, 20]}]})";
}

class PatrolTest : public FrameworkFixture {};

TEST_F(PatrolTest, PausesAtEachPointForPatrolWaitNearOrFar) {
    for (float farDistance : {1000.0f, 2.0f}) {
        SCOPED_TRACE(farDistance);
        LoadArena(Walker(farDistance, 0));
        AI* ai = Get<AI>("/Walker");
        ASSERT_NE(ai, nullptr);
        Transform* t = ai->transform();
        double arrived = -1, left = -1;
        for (int i = 0; i < static_cast<int>(12 / kDt) && left < 0; ++i) {
            Frames(1);
            if (arrived < 0 && std::fabs(t->position().z - 14) < 1.5f) arrived = Time::time;
            if (ai->patrolIndex == 1) left = Time::time;
        }
        ASSERT_GE(arrived, 0) << "never reached the first point";
        ASSERT_GE(left, 0) << "never moved on from the first point";
        EXPECT_NEAR(left - arrived, 2.0, 0.5);
        EXPECT_EQ(ai->state(), AIState::Patrol);
        Seconds(4);
        EXPECT_NEAR(t->position().z, 20, 1.5) << "walks on to the second point";
    }
}

TEST_F(PatrolTest, StartingIndexOutOfRangeStartsAtARealPoint) {
    for (int index : {-3, 7}) {
        SCOPED_TRACE(index);
        LoadArena(Walker(1000, index));
        AI* ai = Get<AI>("/Walker");
        ASSERT_NE(ai, nullptr);
        Seconds(0.2f);  // his first decision
        EXPECT_GE(ai->patrolIndex, 0);
        EXPECT_LT(ai->patrolIndex, 2);
        const float z0 = ai->transform()->position().z;
        Seconds(1);
        EXPECT_GT(ai->transform()->position().z, z0) << "walks towards one of his points";
    }
}

}  // namespace
