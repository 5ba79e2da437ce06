// Button sounds overlap as one-shots; the action music replaces the
// background clip and starts from the beginning.

#include "StateFixture.h"
#include "platform/audio/AudioSystem.h"
#include "state/SoundManager.h"

using namespace rifle;

namespace {

// Each test gets a scene with one button source, one looping music source and the SoundManager
// that refers to both. The clips are assigned in SetUp, so the scene text needs no audio files.
class SoundManagerTest : public StateFixture {
protected:
    void SetUp() override {
        StateFixture::SetUp();
        LoadScene(R"({"objects": [
          {"name": "Buttons", "components": [{"type": "AudioSource"}]},
          {"name": "Music", "components": [{"type": "AudioSource", "loop": true}]},
          {"name": "Sounds", "components": [{"type": "SoundManager",
              "btnSoundSource": "/Buttons", "bgSoundSource": "/Music"}]}]})");
        sounds_ = engine().FindAny("Sounds")->GetComponent<SoundManager>();
        music_ = engine().FindAny("Music")->GetComponent<AudioSource>();
        sounds_->btnSoundClip = Tone("click");
        sounds_->btnSoundClip2 = Tone("go");
        sounds_->bgActionSoundStart = Tone("action");
        music_->clip = Tone("menu");
    }

    static AudioClipRef Tone(const char* name) { return AudioClip::Create(name, 1, 100, std::vector<float>(100, 0.1f)); }

    // Voices on a source: {clip, one-shot} in start order.
    std::vector<std::pair<std::string, bool>> Voices(const char* object) {
        // Voices without a source are skipped, and the rest keep the order in which voices() lists
        // them, so callers can compare against an ordered list.
        std::vector<std::pair<std::string, bool>> out;
        for (const auto& v : GetSystem<AudioSystem>()->voices())
            if (v.source && v.source->gameObject()->name == object) out.emplace_back(v.clip->name(), v.oneShot);
        return out;
    }

    SoundManager* sounds_ = nullptr;
    AudioSource* music_ = nullptr;
};

TEST_F(SoundManagerTest, ButtonSoundsOverlapAsOneShotsAtFullScale) {
    sounds_->btnClickSound();
    // This frame lets the first click get going before the other two sounds start. All three
    // voices must still be there after the next frame, so a new button sound may not cut off an
    // earlier one.
    Frames(1);
    sounds_->btnClickSound();
    sounds_->btnGOSound();
    Frames(1);
    using V = std::vector<std::pair<std::string, bool>>;
    EXPECT_EQ(Voices("Buttons"), (V{{"click", true}, {"click", true}, {"go", true}}));
    auto record = AudioListener::TakeRecord();
    ASSERT_EQ(record.size(), 3u);
    for (const auto& e : record) {
        EXPECT_EQ(e.kind, AudioEvent::Kind::OneShot);
        EXPECT_EQ(e.object, "/Buttons");
        EXPECT_FLOAT_EQ(e.volume, 1.0f);
    }
    EXPECT_EQ(record[2].clip, "go");
}

TEST_F(SoundManagerTest, ActionSoundSwapsTheMusicAndStartsItFromTheTop) {
    music_->Play();
    Frames(10);
    // The position has to be clearly past zero before the swap, otherwise the check for time 0
    // below would pass without any restart.
    ASSERT_GT(music_->time(), 0.1f);
    // Throws away the Play event made by the test's own Play() call, so the record read later
    // holds only what ActionSound() caused.
    AudioListener::TakeRecord();

    sounds_->ActionSound();
    EXPECT_EQ(music_->clip->name(), "action");
    EXPECT_FLOAT_EQ(music_->time(), 0.0f);
    EXPECT_TRUE(music_->isPlaying());
    using V = std::vector<std::pair<std::string, bool>>;
    EXPECT_EQ(Voices("Music"), (V{{"action", false}})) << "the old music must stop";
    auto record = AudioListener::TakeRecord();
    ASSERT_EQ(record.size(), 1u);
    EXPECT_EQ(record[0].kind, AudioEvent::Kind::Play);
    EXPECT_EQ(record[0].clip, "action");
}

TEST_F(SoundManagerTest, AnUnsetSourceIsLoggedNotFatal) {
    // With both sources cleared, each of the three calls must log one line and start nothing, so
    // the log ends with three lines and the listener's record stays empty.
    sounds_->btnSoundSource = nullptr;
    sounds_->bgSoundSource = nullptr;
    LogCapture cap;
    sounds_->btnClickSound();
    sounds_->btnGOSound();
    sounds_->ActionSound();
    EXPECT_EQ(cap.Lines().size(), 3u);
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "/Sounds: bgSoundSource is not set"));
    EXPECT_TRUE(AudioListener::TakeRecord().empty());
}

}  // namespace
