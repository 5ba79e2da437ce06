// The last-kill slow motion: the step, the climb back on real time, and the
// climb held off outside the shot (a pause must stay a pause).

#include "CombatFixture.h"
#include "combat/SmoothFollow.h"
#include "combat/TimeManager.h"
#include "state/GlobalConstant.h"

using namespace rifle;

namespace {

class SlowMotionTest : public CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        LoadScene(R"({"objects": [{"name": "Time", "components": [{"type": "TimeManager"}]}]})");
        time_ = Get<TimeManager>("Time");
        GlobalConstant::isLastBullet = true;
        GlobalConstant::timeReset = false;
    }
    TimeManager* time_ = nullptr;
};

TEST_F(SlowMotionTest, StepSlowsTimeAndPhysicsThenClimbsBackIn1Point9RealSeconds) {
    Frames(1);
    time_->DoSlowmotionStep();
    EXPECT_FLOAT_EQ(Time::timeScale, 0.05f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime, 0.001f);
    Frames(113);  // 1.883 s of real time
    EXPECT_LT(Time::timeScale, 1.0f);
    EXPECT_GT(Time::timeScale, 0.98f);
    Frames(1);  // 1.9 s
    EXPECT_NEAR(Time::timeScale, 1.0f, 1e-5);
    Frames(10);
    EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);  // clamped, never above
    EXPECT_NEAR(Time::fixedDeltaTime, 0.02f, 1e-6);
}

TEST_F(SlowMotionTest, ClimbRunsOnlyWhileTheShotIsUnderWay) {
    struct Case {
        bool lastBullet, timeReset, climbs;
    };
    for (Case c : {Case{true, false, true}, Case{false, false, false}, Case{true, true, false}}) {
        GlobalConstant::isLastBullet = c.lastBullet;
        GlobalConstant::timeReset = c.timeReset;
        Time::timeScale = 0;  // a pause
        Frames(3);
        EXPECT_EQ(Time::timeScale > 0, c.climbs) << c.lastBullet << c.timeReset;
    }
}

TEST_F(SlowMotionTest, FollowCameraEasesTimeToOneOnceTheShotHasReset) {
    LoadScene(R"({"objects": [{"name": "Cam", "components": [{"type": "SmoothFollow"}]}]})");
    Frames(1);
    GlobalConstant::timeReset = true;
    Time::timeScale = 0.1f;
    Frames(1);  // + 10 × game frame time = 0.1 × 1/60 × 10
    EXPECT_NEAR(Time::timeScale, 0.1f + 10.0f * 0.1f * kDt, 1e-5);
    Frames(200);
    EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
}

}  // namespace
