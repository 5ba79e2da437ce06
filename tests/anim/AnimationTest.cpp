// Animation clips: events call operations by name when the playhead passes
// them on scaled time, loops fire each cycle, events may stop or replace the
// playback or destroy the object, tracks drive transforms and active flags,
// and bad clips fail the scene load.

#include "EngineFixture.h"
#include "anim/AnimProbe.h"
#include "platform/anim/Animation.h"

using namespace rifle;

namespace {

class AnimationTest : public EngineFixture {
protected:
    // An object "Pop" with an AnimProbe, then the components given, then an
    // Animation playing `clips`.
    void LoadPop(const std::string& clips, const std::string& extra = "", const std::string& children = "[]") {
        // The order of components matters: the probe comes before `extra`, so it is the first
        // candidate for an event. `extra` must start with a comma when it isn't empty. The first
        // clip is already playing when the load returns, so the tests go straight to Frames.
        LoadScene(R"({"objects": [{"name": "Pop", "children": )" + children + R"(, "components": [{"type": "AnimProbe"})" + extra +
                  R"(, {"type": "Animation", "clips": )" + clips + "}]}]}");
        // These pointers go stale when the object is destroyed or another scene replaces it.
        go = engine().FindAny("Pop");
        probe = go->GetComponent<AnimProbe>();
        anim = go->GetComponent<Animation>();
    }

    GameObject* go = nullptr;
    AnimProbe* probe = nullptr;
    Animation* anim = nullptr;
};

TEST_F(AnimationTest, AnEventCallsItsOperationWhenThePlayheadPassesItsTimeOnScaledTime) {
    LoadPop(R"([{"name": "Pop", "length": 1, "events": [{"time": 0.5, "operation": "Ping"},
                                                        {"time": 0.75, "operation": "Score", "arg": 10}]}])");
    // At scale 0 the playhead stands still, however many frames run, but the clip still counts as
    // playing.
    Time::timeScale = 0;
    Frames(120);
    EXPECT_TRUE(probe->calls.empty());
    EXPECT_TRUE(anim->isPlaying());
    Time::timeScale = 1;
    // A frame is 1/60 s, so 29 frames reach 0.483 s and 31 reach 0.517 s. Stopping one frame short
    // and one past 0.5 keeps rounding in the summed time from deciding the result.
    Frames(29);
    EXPECT_TRUE(probe->calls.empty());
    Frames(2);
    ASSERT_EQ(probe->calls, std::vector<std::string>{"Ping"});
    // The probe notes the game time of the frame that passed the event, which can be up to a frame
    // after 0.5.
    EXPECT_NEAR(probe->times[0], 0.5, kDt + 1e-5);
    // 91 frames make 1.52 s, past the end of the clip, where the playhead is held at the length.
    Frames(60);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Ping", "Score:10"}));
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_FLOAT_EQ(anim->time(), 1.0f);
}

TEST_F(AnimationTest, SpeedAndUnscaledTimeChangeWhenEventsFire) {
    LoadPop(R"([{"length": 1, "events": [{"time": 0.5, "operation": "Ping"}]}])");
    anim->speed = 2;
    // At speed 2, 14 frames move the playhead 0.467 s and 16 move it 0.533 s.
    Frames(14);
    EXPECT_TRUE(probe->calls.empty());
    Frames(2);
    EXPECT_EQ(probe->calls.size(), 1u);

    anim->speed = 1;
    anim->useUnscaledTime = true;
    // Play starts the clip over from 0. Without that the playhead would go on from 0.533 s and not
    // meet the event again.
    anim->Play();
    Time::timeScale = 0;
    Frames(31);
    EXPECT_EQ(probe->calls.size(), 2u);
}

TEST_F(AnimationTest, TheEventGoesToTheFirstComponentWithThatOperation) {
    LoadPop(R"([{"length": 0.1, "events": [{"time": 0, "operation": "Ping"}, {"time": 0.05, "operation": "Score", "arg": 3}]}])",
            R"(, {"type": "PingOnly"})");
    // Begins after the load, so it holds just what the frames log.
    LogCapture cap;
    Frames(10);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Ping", "Score:3"}));
    // PingOnly has a Ping too, but stands after the probe in the component list, and an event
    // stops at the first taker.
    EXPECT_EQ(go->GetComponent<PingOnly>()->pings, 0);
    EXPECT_TRUE(cap.Lines().empty());
}

TEST_F(AnimationTest, AnEventNoComponentTakesIsLoggedAndTheRestStillFire) {
    // Ping takes no argument, so the event with "arg" matches no component. It costs one log line,
    // and the later Ping without an argument still arrives.
    LoadPop(R"([{"length": 0.2, "events": [{"time": 0.05, "operation": "Ping", "arg": 1}, {"time": 0.1, "operation": "Ping"}]}])");
    LogCapture cap;
    Frames(20);
    EXPECT_EQ(probe->calls, std::vector<std::string>{"Ping"});
    ASSERT_EQ(cap.Lines().size(), 1u);
    EXPECT_NE(cap.Lines()[0].text.find("Animation event Ping"), std::string::npos) << cap.Lines()[0].text;
    EXPECT_NE(cap.Lines()[0].text.find("/Pop"), std::string::npos);
}

TEST_F(AnimationTest, ALoopFiresItsEventsEveryCycle) {
    LoadPop(R"([{"length": 0.25, "loop": true, "events": [{"time": 0, "operation": "Ping"}, {"time": 0.125, "operation": "Score", "arg": 1}]}])");
    // The last Score falls at 0.875 s and is included; a 60th frame would land on 1.0 s, where a
    // fifth cycle starts.
    Frames(59);  // 0.98 s: cycles start at 0, 0.25, 0.5, 0.75
    EXPECT_EQ(std::count(probe->calls.begin(), probe->calls.end(), "Ping"), 4);
    EXPECT_EQ(std::count(probe->calls.begin(), probe->calls.end(), "Score:1"), 4);
    EXPECT_TRUE(anim->isPlaying());

    // The playhead goes from 0.983 s to 1.483 s in one step, past cycle starts at 1.0 and 1.25 and
    // Scores at 1.125 and 1.375.
    anim->speed = 30;  // 0.5 s of clip in a frame: two whole cycles, both fired
    probe->calls.clear();
    Frames(1);
    EXPECT_EQ(std::count(probe->calls.begin(), probe->calls.end(), "Ping"), 2);
    EXPECT_EQ(std::count(probe->calls.begin(), probe->calls.end(), "Score:1"), 2);
}

TEST_F(AnimationTest, AnEventThatStopsOrReplacesThePlaybackEndsTheOldRun) {
    // Both events of Main share the time 0.1 and fire in the order written, so the Ping would
    // follow in the same frame if the old run went on after the stop.
    LoadPop(R"([{"name": "Main", "length": 1, "events": [{"time": 0.1, "operation": "StopAnimation"}, {"time": 0.1, "operation": "Ping"}]},
               {"name": "Other", "length": 1, "events": [{"time": 0.2, "operation": "Score", "arg": 2}]}])");
    Frames(30);
    EXPECT_EQ(probe->calls, std::vector<std::string>{"StopAnimation"});
    EXPECT_FALSE(anim->isPlaying());

    // Swaps the clip in its slot; the Play by name below then finds the new one.
    anim->clips[0] = AnimationClip::FromJson(
        Json::parse(R"({"name": "Main", "length": 1, "events": [{"time": 0.1, "operation": "PlayOther"}, {"time": 0.1, "operation": "Ping"}]})"));
    probe->calls.clear();
    anim->Play("Main");
    // 0.5 s in all: PlayOther at 0.1 s, then about 0.4 s of Other, enough for its Score at 0.2 s
    // but short of its end.
    Frames(30);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"PlayOther", "Score:2"}));
    EXPECT_TRUE(anim->IsPlaying("Other"));
    EXPECT_EQ(anim->clipName(), "Other");
}

TEST_F(AnimationTest, AnEventThatDestroysItsObjectIsTheLast) {
    // The object goes while its events are being delivered. The fixture's go, probe and anim
    // dangle from then on, so the check looks the object up by name.
    LoadPop(R"([{"length": 1, "events": [{"time": 0.1, "operation": "Vanish"}, {"time": 0.1, "operation": "Ping"}]}])");
    Frames(30);  // ASan catches any use of the gone object
    EXPECT_EQ(engine().FindAny("Pop"), nullptr);
}

TEST_F(AnimationTest, TracksDriveScalePositionAndTheActiveFlag) {
    // A path leads down from the animated object, and a track without one drives that object
    // itself. One localScale curve sets the x, y and z scale together.
    LoadPop(R"([{"length": 1, "tracks": [
                  {"path": "Icon", "property": "localScale", "curve": [[0, 0], [1, 2]]},
                  {"property": "localPosition.y", "curve": [[0, 1], [1, 3]]},
                  {"path": "Icon/Glow", "property": "active", "curve": [[0, 1], [0.6, 1], [0.6, 0]]}]}])",
            "", R"([{"name": "Icon", "children": [{"name": "Glow"}]}])");
    GameObject* icon = engine().FindAny("Icon");
    GameObject* glow = engine().FindAny("Glow");
    EXPECT_EQ(icon->transform()->localScale(), Vec3(0));  // time 0 applies at Play
    // Halfway through the clip: scale 2 × 0.5 = 1, and y = 1 + 2 × 0.5 = 2.
    Frames(30);
    EXPECT_NEAR(icon->transform()->localScale().x, 1.0f, 0.02f);
    EXPECT_NEAR(icon->transform()->localScale().z, 1.0f, 0.02f);
    EXPECT_NEAR(go->transform()->localPosition().y, 2.0f, 0.04f);
    EXPECT_TRUE(glow->activeSelf());
    // Brings the clip to 0.7 s, past the drop at 0.6 s that the active curve had not reached at
    // 0.5 s.
    Frames(12);
    EXPECT_FALSE(glow->activeSelf());
    Frames(30);
    EXPECT_EQ(icon->transform()->localScale(), Vec3(2));  // held at the end
}

TEST_F(AnimationTest, ClipsLoadFromAssetFilesAndBadClipsFailTheLoad) {
    std::filesystem::create_directories(content_ / "assets" / "anim");
    WriteFile("assets/anim/blink.json", R"({"length": 0.5, "events": [{"time": 0.25, "operation": "Ping"}]})");
    // The path is relative to the assets folder. The file gives no name, so the clip takes the
    // file's name without its extension.
    LoadPop(R"(["anim/blink.json"])");
    EXPECT_EQ(anim->clips[0]->name, "blink");
    Frames(20);
    EXPECT_EQ(probe->calls, std::vector<std::string>{"Ping"});

    struct Bad {
        const char* clip = "";
        const char* error = "";
    };
    // Unknown keys are errors rather than ignored, and track and event messages carry the index of
    // the bad entry.
    for (const Bad& b : {Bad{R"({"length": 1, "events": [{"time": 2, "operation": "Ping"}]})", "past the clip's length"},
                         Bad{R"({"length": 1, "events": [{"time": 0.5}]})", "event 0: needs \"time\" and \"operation\""},
                         Bad{R"({"tracks": [{"property": "colour", "curve": []}]})", "track 0: unknown property \"colour\""},
                         Bad{R"({"tracks": [{"property": "active", "curve": [[0]]}]})", "track 0 curve: key 0"},
                         Bad{R"({"length": -1})", "length must be"},
                         Bad{R"({"lenght": 1})", "unknown key 'lenght'"}}) {
        // Wraps the clip in a minimal scene, since the message must also name the component field
        // that failed.
        std::string error = LoadError(std::string(R"({"objects": [{"name": "A", "components": [{"type": "Animation", "clips": [)") +
                                      b.clip + "]}]}]}");
        EXPECT_NE(error.find(b.error), std::string::npos) << b.clip << ": " << error;
        EXPECT_NE(error.find("field clips"), std::string::npos) << error;
    }
}

}  // namespace
