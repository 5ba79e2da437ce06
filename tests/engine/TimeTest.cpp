// Game time, the physics step, delayed calls by name and routines.

#include "EngineFixture.h"
#include "engine/Recorder.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Scheduler.h"

using namespace rifle;

namespace {

using TimeTest = EngineFixture;

// Frames are 1/60 s long, so 60 of them make one second. At half speed the next 60 add 0.5 s of
// game time, or 25 fixed steps, and at zero scale none are added. Unscaled time and the frame
// count go on regardless.
TEST_F(TimeTest, ScaledTimeAndFixedStepsFollowTheTimeScale) {
    Recorder* r = engine().CreateObject("R")->AddComponent<Recorder>();
    Frames(60);
    EXPECT_NEAR(Time::time, 1.0, 1e-4);
    EXPECT_EQ(r->fixedUpdates, 50);  // 1 s of 0.02 s steps
    Time::timeScale = 0.5f;
    Frames(60);
    EXPECT_NEAR(Time::time, 1.5, 1e-4);
    EXPECT_NEAR(Time::unscaledTime, 2.0, 1e-4);
    EXPECT_EQ(r->fixedUpdates, 75);
    Time::timeScale = 0;
    Frames(30);
    EXPECT_EQ(r->fixedUpdates, 75);
    EXPECT_EQ(Time::deltaTime, 0.0f);
    EXPECT_NEAR(Time::unscaledDeltaTime, kDt, 1e-6);
    EXPECT_EQ(r->updates, 150);  // Update runs even when paused
    EXPECT_EQ(Time::frameCount, 150);
}

TEST_F(TimeTest, DelayedCallsFireOnScaledTimeEvenWhileInactive) {
    GameObject* go = engine().CreateObject("R");
    Recorder* r = go->AddComponent<Recorder>();
    r->Invoke("Ping", 0.5f);
    EXPECT_TRUE(r->IsInvoking("Ping"));
    go->SetActive(false);
    // The 0.5 s delay equals 30 frames. Checking after 29 and again after 31 leaves a frame for
    // rounding in the summed time.
    Frames(29);
    EXPECT_EQ(r->pings, 0);
    Frames(2);
    EXPECT_EQ(r->pings, 1);
    EXPECT_FALSE(r->IsInvoking("Ping"));

    r->InvokeRepeating("Ping", 0.1f, 0.25f);
    // With game time stopped, the first 0.1 s never runs out, so a whole second of frames adds no
    // ping.
    Time::timeScale = 0;
    Frames(60);
    EXPECT_EQ(r->pings, 1);
    Time::timeScale = 1;
    Frames(60);  // fires at 0.1, 0.35, 0.6, 0.85
    EXPECT_EQ(r->pings, 5);
    r->CancelInvoke("Ping");
    Frames(60);
    EXPECT_EQ(r->pings, 5);
}

TEST_F(TimeTest, DelayedCallsDieWithTheirComponent) {
    GameObject* go = engine().CreateObject("R");
    Recorder* r = go->AddComponent<Recorder>();
    r->InvokeRepeating("Ping", 0.1f, 0.1f);
    Frames(10);
    Destroy(go);
    Frames(60);  // would crash under ASan if the call outlived it
    SUCCEED();
}

TEST_F(TimeTest, AnUnknownOperationIsAnErrorNotACrash) {
    Recorder* r = engine().CreateObject("R")->AddComponent<Recorder>();
    LogCapture cap;
    r->Invoke("Nope", 0.1f);
    // Named exists, but a delayed call passes no argument, so it's rejected like a missing name.
    // Both errors are logged at once, before a frame has run.
    r->Invoke("Named", 0.1f);  // takes an argument
    EXPECT_EQ(cap.Lines().size(), 2u);
    Frames(10);
}

class Stepper : public Component {
public:
    std::vector<std::string> steps;
    RoutineId child;
    // Records a step after each kind of wait, so the last entry tells which wait the routine is
    // held at. Awaiting Child holds this routine until Child has finished.
    Routine Sequence() {
        steps.push_back("start");
        co_await WaitForSeconds(0.5f);
        steps.push_back("scaled");
        co_await WaitForSecondsRealtime(0.5f);
        steps.push_back("realtime");
        co_await NextFrame{};
        steps.push_back("frame");
        co_await Child();
        steps.push_back("after child");
        co_await WaitUntil([this] { return flag; });
        steps.push_back("condition");
    }
    Routine Child() {
        co_await WaitForSeconds(0.25f);
        steps.push_back("child");
    }
    Routine Forever() {
        while (true) {
            // Counts before waiting, so starting the routine already adds one tick.
            ++ticks;
            co_await NextFrame{};
        }
    }
    bool flag = false;
    int ticks = 0;
    // Registered by name so that StartCoroutine and StopCoroutine can take the string "Forever".
    static void Describe(TypeInfo<Stepper>& t) { t.operation("Forever", &Stepper::Forever); }
};
RIFLEMAN_COMPONENT(Stepper);

TEST_F(TimeTest, RoutinesWaitForEachKindOfThing) {
    Stepper* s = engine().CreateObject("S")->AddComponent<Stepper>();
    s->StartCoroutine(s->Sequence());
    // StartCoroutine runs the body up to its first wait before it returns.
    EXPECT_EQ(s->steps, (std::vector<std::string>{"start"}));
    Time::timeScale = 0;
    Frames(60);  // paused: game-time waits hold
    EXPECT_EQ(s->steps.size(), 1u);
    Time::timeScale = 1;
    // 0.5 s is 30 frames, plus one for rounding.
    Frames(31);
    EXPECT_EQ(s->steps.back(), "scaled");
    Time::timeScale = 0;  // real-time waits do not care
    int frames = 0;
    // The cap of 100 frames ends the loop if the wait never finishes, and the check on the count
    // then fails.
    while (s->steps.back() == "scaled" && frames < 100) {
        Frames(1);
        ++frames;
    }
    EXPECT_NEAR(frames, 30, 1);
    EXPECT_EQ(s->steps.back(), "realtime");
    Frames(1);
    EXPECT_EQ(s->steps.back(), "frame");
    Time::timeScale = 1;
    // Child waits 0.25 s, which is 15 frames, plus one for rounding.
    Frames(16);
    EXPECT_EQ(s->steps.back(), "after child");
    // The flag is still false, so further frames must not move the routine on.
    Frames(5);
    EXPECT_EQ(s->steps.back(), "after child");
    s->flag = true;
    Frames(1);
    EXPECT_EQ(s->steps.back(), "condition");
}

TEST_F(TimeTest, RoutinesStopWhenTheirObjectIsDeactivatedOrDestroyed) {
    GameObject* go = engine().CreateObject("S");
    Stepper* s = go->AddComponent<Stepper>();
    s->StartCoroutine("Forever");
    Frames(3);
    // One tick from the start and one from each of the three frames.
    EXPECT_EQ(s->ticks, 4);
    go->SetActive(false);
    Frames(3);
    EXPECT_EQ(s->ticks, 4);
    go->SetActive(true);  // not resumed by coming back
    Frames(3);
    EXPECT_EQ(s->ticks, 4);

    LogCapture cap;
    go->SetActive(false);
    // On an inactive object the call returns an id that tests false and logs one line.
    EXPECT_FALSE(s->StartCoroutine("Forever"));
    EXPECT_EQ(cap.Lines().size(), 1u);
    go->SetActive(true);
    RoutineId id = s->StartCoroutine("Forever");
    Frames(2);
    s->StopCoroutine("Forever");
    int t = s->ticks;
    Frames(2);
    EXPECT_EQ(s->ticks, t);
    EXPECT_FALSE(engine().routines().IsRunning(id));

    // Leaves a routine suspended on purpose, so that destroying the object has one to clean up.
    s->StartCoroutine(s->Forever());
    Destroy(go);
    Frames(3);  // ASan checks the frame went with the object
}

}  // namespace
