// Sources and the audio system on the null device: what plays, overlaps,
// restarts, loops and ends, on unscaled time, and the record of it.

#include <algorithm>
#include <utility>

#include "EngineFixture.h"
#include "platform/audio/AudioListenerComponent.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"

using namespace rifle;

namespace {

// Length in samples is seconds × rate, so half a second at the default rate is 500 samples.
AudioClipRef Tone(const std::string& name, float seconds, float level = 0.5f, int rate = 1000) {
    return AudioClip::Create(name, 1, rate, std::vector<float>(static_cast<size_t>(seconds * rate), level));
}

// Fires its source's clip from inside a frame, as game code does.
class Trigger : public Component {
public:
    bool fire = false;
    void Update() override {
        // The exchange clears the flag as it reads it, so one request gives one shot, however many
        // frames follow.
        if (std::exchange(fire, false)) GetComponent<AudioSource>()->PlayOneShot(GetComponent<AudioSource>()->clip);
    }
    static void Describe(TypeInfo<Trigger>&) {}
};
RIFLEMAN_COMPONENT(Trigger);

class AudioSourceTest : public EngineFixture {
protected:
    void SetUp() override {
        // Must come first: the audio system and the object belong to the engine that the base
        // fixture starts.
        EngineFixture::SetUp();
        audio = GetSystem<AudioSystem>();
        ASSERT_NE(audio, nullptr);
        source = engine().CreateObject("Gun")->AddComponent<AudioSource>();
    }

    // Copies the matching entries in the order they were recorded and leaves the record as it is,
    // so it can be asked repeatedly. An empty clip name matches every clip.
    std::vector<AudioEvent> Events(AudioEvent::Kind kind, const std::string& clip = "") {
        std::vector<AudioEvent> out;
        for (const AudioEvent& e : AudioListener::Record())
            if (e.kind == kind && (clip.empty() || e.clip == clip)) out.push_back(e);
        return out;
    }

    AudioSystem* audio = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, TwoOneShotsOverlapAndEachEndsAfterItsOwnLength) {
    source->PlayOneShot(Tone("shot", 1.0f), 0.5f);
    // 0.1 s passes before the second shot, so the shell ends at 0.6 s and the shot at 1.0 s.
    Frames(6);
    source->PlayOneShot(Tone("shell", 0.5f));
    EXPECT_EQ(audio->voices().size(), 2u);
    ASSERT_EQ(Events(AudioEvent::Kind::OneShot).size(), 2u);
    EXPECT_FLOAT_EQ(Events(AudioEvent::Kind::OneShot, "shot")[0].volume, 0.5f);
    EXPECT_EQ(Events(AudioEvent::Kind::OneShot)[1].object, "/Gun");
    EXPECT_FALSE(source->isPlaying());  // one-shots are not the source's own clip

    // Now at 38 frames, or 0.633 s: past the shell's end but not the shot's. The 30 frames further
    // down take it to 1.13 s, past both.
    Frames(32);  // 0.53 s after the second
    EXPECT_EQ(Events(AudioEvent::Kind::End, "shell").size(), 1u);
    EXPECT_TRUE(Events(AudioEvent::Kind::End, "shot").empty());
    EXPECT_EQ(audio->voices().size(), 1u);
    Frames(30);
    EXPECT_EQ(Events(AudioEvent::Kind::End, "shot").size(), 1u);
    EXPECT_TRUE(audio->voices().empty());
}

TEST_F(AudioSourceTest, PlayRestartsTheSourcesClipWithoutAddingAVoice) {
    source->clip = Tone("engine", 2.0f);
    source->Play();
    Frames(30);
    EXPECT_NEAR(source->time(), 0.5f, 1e-3);
    // A one-shot on the same source, to show that restarting the source's own clip leaves it
    // alone.
    source->PlayOneShot(Tone("horn", 1.0f));
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
    EXPECT_EQ(audio->voices().size(), 2u);  // the restarted clip and the horn
    EXPECT_EQ(Events(AudioEvent::Kind::Play).size(), 2u);
    // A restart is recorded as a second Play, not as the end of the first.
    EXPECT_TRUE(Events(AudioEvent::Kind::End).empty());
}

TEST_F(AudioSourceTest, ALoopingClipKeepsPlayingUntilStopped) {
    source->clip = Tone("music", 0.25f);
    source->loop = true;
    source->Play();
    // 1.67 s, more than six rounds of the clip. The time wraps at each round, and wrapping is not
    // recorded as an End.
    Frames(100);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_LT(source->time(), 0.25f);
    EXPECT_TRUE(Events(AudioEvent::Kind::End).empty());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(Events(AudioEvent::Kind::Stop, "music").size(), 1u);
}

TEST_F(AudioSourceTest, AClipEndsAfterItsLengthOfUnscaledTimeWhateverTheTimeScale) {
    for (float scale : {1.0f, 0.0f, 0.25f, 3.0f}) {
        // Empties the record, so that index 0 below belongs to this pass and not the one before.
        AudioListener::TakeRecord();
        Time::timeScale = scale;
        source->clip = Tone("reload", 0.5f);
        source->Play();
        // The limit of 100 frames turns a clip that never ends into a failed check instead of a
        // hang.
        for (int i = 0; i < 100 && Events(AudioEvent::Kind::End).empty(); ++i) Frames(1);
        ASSERT_EQ(Events(AudioEvent::Kind::End).size(), 1u) << "time scale " << scale;
        double heard = Events(AudioEvent::Kind::End)[0].time - Events(AudioEvent::Kind::Play)[0].time;
        // 0.5 s is exactly 30 frames, so half a frame of tolerance fails a clip that ends even one
        // frame early or late.
        EXPECT_NEAR(heard, 0.5, kDt / 2) << "time scale " << scale;
        EXPECT_FALSE(source->isPlaying());
    }
}

TEST_F(AudioSourceTest, ASoundStartedDuringAFrameIsHeardForItsWholeLength) {
    source->clip = Tone("shot", 0.5f);
    source->gameObject()->AddComponent<Trigger>()->fire = true;
    for (int i = 0; i < 100 && Events(AudioEvent::Kind::End).empty(); ++i) Frames(1);
    ASSERT_EQ(Events(AudioEvent::Kind::End).size(), 1u);
    // The shot starts in the middle of a frame. If that frame's time were charged to it, it would
    // end a frame early and miss this tolerance.
    EXPECT_NEAR(Events(AudioEvent::Kind::End)[0].time - Events(AudioEvent::Kind::OneShot)[0].time, 0.5, kDt / 2);
}

TEST_F(AudioSourceTest, PauseHoldsSourcesAndTheListenerPauseHoldsAllButMenus) {
    source->clip = Tone("music", 2.0f);
    source->Play();
    Frames(6);
    source->Pause();
    Frames(30);
    EXPECT_NEAR(source->time(), 0.1f, 1e-3);
    EXPECT_FALSE(source->isPlaying());
    // Lifted before the listener pauses, so from here on the listener's pause is what holds the
    // music.
    source->UnPause();

    AudioSource* menu = engine().CreateObject("Menu")->AddComponent<AudioSource>();
    menu->ignoreListenerPause = true;
    menu->clip = Tone("click", 2.0f);
    menu->Play();
    AudioListener::SetPause(true);
    Frames(30);
    // Still the 0.1 s from before both pauses, while the menu sound ran on for its 30 frames.
    EXPECT_NEAR(source->time(), 0.1f, 1e-3);
    EXPECT_NEAR(menu->time(), 0.5f, 1e-3);
    AudioListener::SetPause(false);
    Frames(6);
    EXPECT_NEAR(source->time(), 0.2f, 1e-3);
    // One each, from the source's own Pause and UnPause; pausing the listener adds no such
    // entries.
    EXPECT_EQ(Events(AudioEvent::Kind::Pause).size(), 1u);
    EXPECT_EQ(Events(AudioEvent::Kind::Resume).size(), 1u);
}

TEST_F(AudioSourceTest, DisablingOrDestroyingASourceSilencesIt) {
    source->clip = Tone("music", 2.0f);
    source->Play();
    source->PlayOneShot(Tone("shot", 2.0f));
    // Takes effect at once, without a frame, and covers both the source's clip and its one-shot,
    // hence two Stops.
    source->SetEnabled(false);
    EXPECT_TRUE(audio->voices().empty());
    EXPECT_EQ(Events(AudioEvent::Kind::Stop).size(), 2u);

    source->SetEnabled(true);
    source->PlayOneShot(Tone("shot", 2.0f));
    Destroy(source->gameObject());
    Frames(2);  // would read the freed source under ASan if a voice outlived it
    EXPECT_TRUE(audio->voices().empty());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWithTheSceneAndOnEachEnable) {
    LoadScene(R"({"objects": [{"name": "Radio", "components": [{"type": "AudioSource", "playOnAwake": true, "loop": true}]}]})");
    AudioSource* radio = engine().FindAny("Radio")->GetComponent<AudioSource>();
    EXPECT_FALSE(radio->isPlaying());  // no clip, nothing to play
    radio->clip = Tone("song", 1.0f);
    // Switching the object off and on enables the source again, and by now it has a clip for
    // playOnAwake to start.
    radio->gameObject()->SetActive(false);
    radio->gameObject()->SetActive(true);
    EXPECT_TRUE(radio->isPlaying());
}

TEST_F(AudioSourceTest, PlayClipAtPointGoesThroughATemporaryObjectThatGoesWhenTheClipEnds) {
    Time::timeScale = 0;  // a paused game still hears it out and cleans it up
    AudioSource::PlayClipAtPoint(Tone("boom", 0.5f), Vec3(1, 2, 3), 0.8f);
    GameObject* temp = GameObject::Find("One shot audio");
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(temp->transform()->position(), Vec3(1, 2, 3));
    AudioSource* s = temp->GetComponent<AudioSource>();
    EXPECT_TRUE(s->isPlaying());
    // Fully spatial, as the given point would otherwise make no difference to what is heard.
    EXPECT_FLOAT_EQ(s->spatialBlend, 1.0f);
    ASSERT_EQ(Events(AudioEvent::Kind::Play).size(), 1u);
    EXPECT_FLOAT_EQ(Events(AudioEvent::Kind::Play)[0].volume, 0.8f);
    // 25 frames are 0.417 s, so the clip is still sounding. Ten more make 0.583 s, by which time
    // the object has gone with it, and `s` must not be used.
    Frames(25);
    EXPECT_NE(GameObject::Find("One shot audio"), nullptr);
    Frames(10);
    EXPECT_EQ(GameObject::Find("One shot audio"), nullptr);
    EXPECT_EQ(Events(AudioEvent::Kind::End, "boom").size(), 1u);
}

TEST_F(AudioSourceTest, ANewEngineStartsWithFullVolumeNoPauseAndAnEmptyRecord) {
    AudioListener::SetVolume(0.3f);
    AudioListener::SetPause(true);
    // Volume, pause and record are reached through static calls, so a new engine has to reset what
    // the last one left. The fixture's audio and source belong to the old engine, which is why the
    // system is fetched again below.
    StartEngine();
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
    EXPECT_FALSE(AudioListener::pause());
    EXPECT_TRUE(AudioListener::Record().empty());
    EXPECT_STREQ(GetSystem<AudioSystem>()->device().name(), "null");
}

}  // namespace
