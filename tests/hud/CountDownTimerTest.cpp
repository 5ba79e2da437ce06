// The mission time limit: the label, the end of time, pause, and when the
// limit is taken.

#include "HudFixture.h"
#include "mission/CountDownTimer.h"
#include "platform/ui/Text.h"
#include "state/GlobalConstant.h"

using namespace rifle;

namespace {

class CountDownTimerTest : public HudFixture {
protected:
    void LoadTimer(float limit) {
        GlobalConstant::levelTime = limit;
        LoadScene(R"({"objects": [
            {"name": "Label", "components": [{"type": "Text"}]},
            {"name": "Mission", "components": [{"type": "CountDownTimer", "timer": "/Label"}]}]})");
        timer = Get<CountDownTimer>("Mission");
        label = Get<Text>("Label");
    }
    // Runs frames until the time left drops to `left` or below.
    void RunTo(float left) {
        for (int i = 0; i < 100000 && timer->totalTime > left; ++i) Frames(1);
    }
    CountDownTimer* timer = nullptr;
    Text* label = nullptr;
};

TEST(CountDownTimerSplit, MinutesAndRoundedSeconds) {
    struct Case {
        float left;
        int minutes, seconds;
    } cases[] = {
        {125.6f, 2, 6},  // the plain case
        {60.98f, 1, 1},
        {60.5f, 1, 0},   // half rounds to the even 0
        {60.4f, 1, 0},
        {59.7f, 1, 0},   // 60 carries into the minutes
        {59.5f, 1, 0},   // half rounds to the even 60, then carries
        {59.4f, 0, 59},
        {2.5f, 0, 2},
        {0.2f, 0, 0},
    };
    for (const Case& c : cases) {
        int m = -1, s = -1;
        CountDownTimer::Split(c.left, m, s);
        EXPECT_EQ(m, c.minutes) << c.left;
        EXPECT_EQ(s, c.seconds) << c.left;
    }
}

TEST_F(CountDownTimerTest, CountsDownFromTheLevelLimitAndEndsTheMissionOnce) {
    LoadTimer(61);
    EXPECT_FLOAT_EQ(timer->totalTime, 61);  // taken on activation, before the first frame
    Frames(1);
    EXPECT_EQ(label->text, "01:01");
    RunTo(60.45f);
    EXPECT_EQ(label->text, "01:00");
    RunTo(59.55f);
    EXPECT_EQ(label->text, "01:00");
    RunTo(59.3f);
    EXPECT_EQ(label->text, "00:59");

    RunTo(0.01f);
    const std::string last = label->text;
    EXPECT_FALSE(GlobalConstant::isGameOver);
    RunTo(-0.001f);
    EXPECT_TRUE(GlobalConstant::isGameOver);
    EXPECT_TRUE(timer->isStopTime);
    EXPECT_EQ(label->text, last);  // frozen at its last value

    // Stopped for good: a cleared flag stays cleared.
    GlobalConstant::isGameOver = false;
    const float stoppedAt = timer->totalTime;
    Frames(30);
    EXPECT_FALSE(GlobalConstant::isGameOver);
    EXPECT_FLOAT_EQ(timer->totalTime, stoppedAt);
}

TEST_F(CountDownTimerTest, PauseHoldsTheClockAndSuccessFreezesOnlyTheLabel) {
    LoadTimer(30);
    Seconds(1);
    const float left = timer->totalTime;
    Time::timeScale = 0;
    Seconds(10);
    EXPECT_FLOAT_EQ(timer->totalTime, left);
    Time::timeScale = 1;

    GlobalConstant::isSuccess = true;
    const std::string shown = label->text;
    Seconds(29.5);
    EXPECT_EQ(label->text, shown);
    EXPECT_TRUE(GlobalConstant::isGameOver);  // the clock ran out after the win all the same
}

TEST_F(CountDownTimerTest, EveryActivationTakesTheLimitAgain) {
    // Why the timer must sit where pause never hides it: switching it off
    // and on restarts the clock from whatever the shared limit holds.
    LoadTimer(20);
    Seconds(5);
    GameObject* mission = engine().FindAny("Mission");
    mission->SetActive(false);
    mission->SetActive(true);
    EXPECT_FLOAT_EQ(timer->totalTime, 20);

    // With no limit set (a first mission whose set-up has not run), the
    // first frame ends the mission.
    GlobalConstant::levelTime = 0;
    mission->SetActive(false);
    mission->SetActive(true);
    Frames(1);
    EXPECT_TRUE(GlobalConstant::isGameOver);
}

}  // namespace
