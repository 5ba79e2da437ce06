// The mixer on plain buffers: summing, gains, master volume, pause, clamping,
// resampling, ends and loops, the limiter; and the voice list the audio
// system hands over (master volume, buses, listener pause, distance, pan
// and Doppler).

#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/audio/AudioCapture.h"
#include "platform/audio/AudioListenerComponent.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/KeyValueStore.h"

using namespace rifle;

namespace {

// Checks mixed samples against values worked out by hand. The AudioMixer tests give voice lists
// straight to Apply and read what Render writes; the AudioSystem tests set up sources in a scene,
// run a frame so that the system makes its list, and mix that list with a mixer of their own. A
// voice is known by its id from one Apply to the next, so reusing an id continues it and a new id
// starts afresh. At 100 frames a second one frame is 10 ms, which keeps clip positions easy to
// follow.
constexpr int kRate = 100;

AudioClipRef Constant(float level, int frames = 1000, int rate = kRate) {
    return AudioClip::Create("c", 1, rate, std::vector<float>(static_cast<size_t>(frames), level));
}

// A mono clip whose sample i is i / 100: the level tells where it plays.
AudioClipRef Ramp() {
    std::vector<float> ramp(100);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / 100;
    return AudioClip::Create("ramp", 1, kRate, ramp);
}

// The voice holds a bare pointer, so the caller must keep the clip alive for as long as a mixer
// renders it.
MixVoice Voice(std::uint64_t id, const AudioClipRef& clip, float gain = 1.0f) {
    MixVoice v;
    v.id = id;
    v.clip = clip.get();
    v.gainLeft = v.gainRight = gain;
    return v;
}

std::vector<float> Render(AudioMixer& m, int frames) {
    // Filled with -99, a level no mix can reach, so that a sample Render fails to write stands out
    // from silence.
    std::vector<float> out(static_cast<size_t>(frames * m.outputChannels()), -99.0f);
    m.Render(out.data(), frames);
    return out;
}

TEST(AudioMixer, SumsVoicesTimesGainsAndMasterAndClamps) {
    auto a = Constant(0.4f), b = Constant(0.3f), c = Constant(0.5f);
    AudioMixer m(kRate, 2);
    m.SetLimiter(false);  // the clamp stays behind it
    std::vector<MixVoice> voices = {Voice(1, a), Voice(2, b)};
    m.Apply(voices.data(), voices.size(), 1.0f);
    // Samples alternate left and right, so index 3 is the right side of the second frame: 0.4 +
    // 0.3.
    EXPECT_NEAR(Render(m, 4)[3], 0.7f, 1e-6);

    voices[1].gainLeft = 0.5f;  // left 0.4 + 0.15, right 0.4 + 0.3
    m.Apply(voices.data(), voices.size(), 0.5f);
    auto out = Render(m, 4);
    // The master comes after the sum: 0.55 × 0.5 = 0.275 on the left and 0.7 × 0.5 = 0.35 on the
    // right.
    EXPECT_NEAR(out[0], 0.275f, 1e-6);
    EXPECT_NEAR(out[1], 0.35f, 1e-6);

    // The four levels add up to 1.7, which the clamp cuts to 1; with the gains turned negative,
    // -1.7 is cut to -1.
    voices = {Voice(1, a), Voice(2, b), Voice(3, c), Voice(4, c)};
    m.Apply(voices.data(), voices.size(), 1.0f);
    EXPECT_FLOAT_EQ(Render(m, 4)[0], 1.0f);
    for (auto& v : voices) v.gainLeft = v.gainRight = -1.0f;
    m.Apply(voices.data(), voices.size(), 1.0f);
    EXPECT_FLOAT_EQ(Render(m, 4)[0], -1.0f);
}

TEST(AudioMixer, PausedVoicesAndZeroMasterAreSilentAndPausedOnesHoldTheirPlace) {
    auto clip = Ramp();
    AudioMixer m(kRate, 1);
    MixVoice v = Voice(7, clip);
    m.Apply(&v, 1, 1.0f);
    // Moves the voice to clip frame 10, the place the pause has to keep.
    Render(m, 10);
    v.paused = true;
    m.Apply(&v, 1, 1.0f);
    EXPECT_EQ(Render(m, 10), std::vector<float>(10, 0.0f));
    EXPECT_EQ(m.audibleVoices(), 0u);
    v.paused = false;
    m.Apply(&v, 1, 0.0f);
    EXPECT_EQ(Render(m, 10), std::vector<float>(10, 0.0f));  // heard at 0 volume, so it moved on
    m.Apply(&v, 1, 1.0f);
    // The pause held frame 10 and the ten frames at zero master moved on to 20, where the ramp
    // reads 0.20. Had the pause not held, it would read 0.30.
    EXPECT_NEAR(Render(m, 1)[0], 0.20f, 1e-6);
}

TEST(AudioMixer, ResamplesLinearlyAndFollowsPitch) {
    // At half the output rate each output frame moves half a clip frame, so every second sample
    // lies midway between two clip samples, such as 0.5 between 0 and 1.
    auto clip = AudioClip::Create("saw", 1, kRate / 2, {0.0f, 1.0f, 0.0f, -1.0f, 0.0f});
    AudioMixer m(kRate, 1);
    // Leaves the resampling as the one thing that shapes these full-scale samples.
    m.SetLimiter(false);
    MixVoice v = Voice(1, clip);
    m.Apply(&v, 1, 1.0f);
    auto out = Render(m, 6);
    const std::vector<float> halfway = {0.0f, 0.5f, 1.0f, 0.5f, 0.0f, -0.5f};
    for (size_t i = 0; i < halfway.size(); ++i) EXPECT_NEAR(out[i], halfway[i], 1e-6) << i;

    v.id = 2;  // a new voice at twice the pitch steps a whole clip frame per output frame
    v.pitch = 2.0f;
    m.Apply(&v, 1, 1.0f);
    out = Render(m, 4);
    // From frame 0, steps of one land on clip samples 1 and 3, with nothing in between to
    // interpolate.
    EXPECT_NEAR(out[1], 1.0f, 1e-6);
    EXPECT_NEAR(out[3], -1.0f, 1e-6);
}

TEST(AudioMixer, AClipEndsOnceAndALoopWraps) {
    auto clip = AudioClip::Create("blip", 2, kRate, {0.1f, 0.2f, 0.3f, 0.4f});  // two stereo frames
    AudioMixer m(kRate, 2);
    MixVoice once = Voice(1, clip);
    m.Apply(&once, 1, 1.0f);
    // One frame more than the clip has, so that index 4, the left of the third frame, shows the
    // silence after the end.
    auto out = Render(m, 3);
    EXPECT_NEAR(out[0], 0.1f, 1e-6);
    EXPECT_NEAR(out[3], 0.4f, 1e-6);
    EXPECT_FLOAT_EQ(out[4], 0.0f);
    EXPECT_EQ(m.audibleVoices(), 0u);

    MixVoice looped = Voice(2, clip);
    looped.loop = true;
    m.Apply(&looped, 1, 1.0f);
    out = Render(m, 5);
    // Five frames of a two-frame loop play 0, 1, 0, 1, 0, so indices 8 and 9 are the clip's first
    // frame again.
    EXPECT_NEAR(out[8], 0.1f, 1e-6);
    EXPECT_NEAR(out[9], 0.2f, 1e-6);
    EXPECT_EQ(m.audibleVoices(), 1u);
}

TEST(AudioMixer, ANewVoiceStartsWhereTheMainThreadSaysAndAGoneOneStops) {
    auto clip = Ramp();
    AudioMixer m(kRate, 1);
    MixVoice v = Voice(1, clip);
    // Half a second at 100 frames a second is frame 50, where the ramp reads 0.5.
    v.startSeconds = 0.5;
    m.Apply(&v, 1, 1.0f);
    EXPECT_NEAR(Render(m, 1)[0], 0.5f, 1e-6);
    // An empty list, given as null with a count of 0, is how voices are stopped: one that is no
    // longer listed is dropped.
    m.Apply(nullptr, 0, 1.0f);
    EXPECT_FLOAT_EQ(Render(m, 1)[0], 0.0f);
}

TEST(AudioMixer, TheLimiterHoldsTenLoudVoicesUnderTheCeilingAndLetsQuietOnesThrough) {
    constexpr int kOut = 48000;
    // A shot: a 5 ms attack to 0.9 and a decay, noise-like in sign.
    std::vector<float> shot(static_cast<size_t>(kOut / 2));
    for (size_t i = 0; i < shot.size(); ++i) {
        // 240 frames at 48000 a second are the 5 ms attack; after it the level falls by a factor
        // of e every 4000 frames.
        float env = i < 240 ? static_cast<float>(i) / 240 : std::exp(-static_cast<float>(i - 240) / 4000.0f);
        // The remainder by 13 scatters the signs in a fixed pattern, so the test is noise-like and
        // yet the same on every run.
        shot[i] = 0.9f * env * (((i * 7919u) % 13u) < 6u ? 1.0f : -1.0f);
    }
    auto clip = AudioClip::Create("shot", 1, kOut, shot);
    auto quiet = Constant(0.3f, kOut * 3, kOut);
    std::vector<MixVoice> voices;
    // All ten start together and add up in step, so without the limiter the sum would peak near 10
    // × 0.9 = 9.
    for (std::uint64_t i = 1; i <= 10; ++i) voices.push_back(Voice(i, clip));
    AudioMixer m(kOut, 2);
    m.Apply(voices.data(), voices.size(), 1.0f);
    auto out = Render(m, kOut / 2);
    float peak = 0;
    for (float v : out) peak = std::max(peak, std::fabs(v));
    EXPECT_LE(peak, AudioLimiter::kCeiling + 1e-6f);
    EXPECT_GT(peak, 0.85f);  // held at the ceiling, not crushed below it

    MixVoice calm = Voice(20, quiet);
    m.Apply(&calm, 1, 1.0f);
    Render(m, kOut * 2);  // two seconds: far past the release
    EXPECT_FLOAT_EQ(m.limiter().gain(), 1.0f);
    // Compared without a tolerance: a gain of exactly 1 must leave the samples bit for bit as they
    // were. The quiet clip lasts three seconds, so it is still playing here.
    EXPECT_EQ(Render(m, 8), std::vector<float>(16, 0.3f));  // untouched below the ceiling
}

TEST(AudioMixer, AttenuationFollowsTheDistanceBetweenMinAndMax) {
    struct Case {
        float distance = 0, min = 0, max = 0, gain = 0;
    };
    // The gain is min / distance with the distance kept between min and max: 4 m with min 1 gives
    // 0.25, and 50 m with max 10 stays at 1/10. In the last row min is 0, and the expected 0.0002
    // is what a min of 0.001 gives at 5 m.
    for (const Case& c : {Case{0.0f, 1, 500, 1}, Case{1, 1, 500, 1}, Case{4, 1, 500, 0.25f}, Case{6, 3, 500, 0.5f},
                          Case{50, 1, 10, 0.1f}, Case{5, 0, 500, 0.0002f}})
        EXPECT_NEAR(AudioSource::Attenuation(c.distance, c.min, c.max), c.gain, 1e-6)
            << c.distance << " m, min " << c.min << ", max " << c.max;
}

class AudioSystemMixTest : public EngineFixture {
protected:
    // One output frame of what the audio system handed over last.
    std::vector<float> Heard() {
        AudioSystem* a = GetSystem<AudioSystem>();
        // Every call mixes with a new mixer, so no voice carries over from the last one. The
        // sources play constant clips, so where a voice starts does not change what is heard.
        AudioMixer m(kRate, 2);
        m.SetLimiter(false);
        m.Apply(a->mixVoices().data(), a->mixVoices().size(), a->mixMasterVolume());
        std::vector<float> out(2);
        m.Render(out.data(), 1);
        return out;
    }
    // The source is set up but not started; the test sets its fields and then calls Play or
    // PlayOneShot.
    AudioSource* Source(const std::string& name, const Vec3& at, float level) {
        GameObject* go = engine().CreateObject(name);
        go->transform()->SetPosition(at);
        AudioSource* s = go->AddComponent<AudioSource>();
        s->clip = Constant(level);
        s->loop = true;
        return s;
    }
};

TEST_F(AudioSystemMixTest, MasterVolumeAndPauseReachTheMix) {
    AudioSource* music = Source("Music", Vec3(0), 0.4f);
    music->volume = 0.5f;
    music->Play();
    // Changes to a source or listener reach the voice list when the system next updates, so a
    // frame must run before each Heard.
    Frames(1);
    EXPECT_NEAR(Heard()[0], 0.2f, 1e-6);
    AudioListener::SetVolume(0.5f);
    Frames(1);
    EXPECT_NEAR(Heard()[0], 0.1f, 1e-6);
    AudioListener::SetPause(true);
    Frames(1);
    EXPECT_FLOAT_EQ(Heard()[0], 0.0f);

    AudioSource* menu = Source("Menu", Vec3(0), 0.6f);
    menu->ignoreListenerPause = true;
    menu->PlayOneShot(menu->clip, 0.5f);
    Frames(1);
    // The music is held by the pause, which leaves the menu's 0.6 × 0.5 for the one-shot × 0.5 for
    // the master = 0.15.
    EXPECT_NEAR(Heard()[0], 0.15f, 1e-6);
    // Mute also reaches a one-shot that is already playing.
    menu->mute = true;
    Frames(1);
    EXPECT_FLOAT_EQ(Heard()[0], 0.0f);
}

TEST_F(AudioSystemMixTest, SpatialSourcesFadeWithDistanceAndPanToTheirSide) {
    GameObject* cam = engine().CreateObject("Camera");
    cam->AddComponent<AudioListenerComponent>();
    AudioSource* right = Source("Right", Vec3(4, 0, 0), 1.0f);
    right->spatialBlend = 1.0f;
    right->Play();
    Frames(1);
    auto out = Heard();
    EXPECT_NEAR(out[0], 0.0f, 1e-6);
    // At 4 m the gain is 1/4, and a fully spatial source straight to the right sends all of it to
    // that side.
    EXPECT_NEAR(out[1], 0.25f, 1e-6);

    cam->transform()->SetEulerAngles(Vec3(0, 180, 0));  // turned round, it is on the left
    right->spatialBlend = 0.5f;  // half flat: gain 0.5 + 0.5 × 0.25, pan 0.5
    Frames(1);
    out = Heard();
    EXPECT_NEAR(out[0], 0.625f, 1e-5);
    // The far side gets the gain less the pan's share: 0.625 × (1 - 0.5) = 0.3125.
    EXPECT_NEAR(out[1], 0.3125f, 1e-5);

    cam->SetActive(false);  // no listener: heard flat
    Frames(1);
    out = Heard();
    EXPECT_NEAR(out[0], 1.0f, 1e-6);
    EXPECT_NEAR(out[1], 1.0f, 1e-6);
}

}  // namespace

namespace {

TEST_F(AudioSystemMixTest, BusesScaleTheirVoicesUnderTheMasterAndKeepTheirSavedVolumes) {
    AudioSource* music = Source("Music", Vec3(0), 0.4f);
    music->bus = AudioBus::Music;
    AudioSource* shot = Source("Shot", Vec3(0), 0.2f);
    music->Play();
    shot->Play();
    AudioListener::SetBusVolume(AudioBus::Music, 0.5f);
    AudioListener::SetVolume(0.5f);
    Frames(1);
    // The shot has no bus set and plays at full level, while the music is halved by its bus before
    // the master halves the sum: 0.5 × (0.2 + 0.2) = 0.2.
    EXPECT_NEAR(Heard()[0], 0.5f * (0.4f * 0.5f + 0.2f), 1e-6);
    EXPECT_FLOAT_EQ(Prefs().GetFloat("desktop.musicVolume"), 0.5f);

    AudioListener::SetBusVolume(AudioBus::Effects, 0.0f);
    AudioListener::SetPause(true);  // the pause holds every bus
    Frames(1);
    EXPECT_FLOAT_EQ(Heard()[0], 0.0f);
    AudioListener::SetPause(false);
    Frames(1);
    // With the effects bus at 0 the shot is gone, which shows that a source without a bus set
    // belongs to Effects; the music's 0.1 is left.
    EXPECT_NEAR(Heard()[0], 0.5f * 0.4f * 0.5f, 1e-6);

    // A scene load reads the saved volumes again; out of range is clamped.
    Prefs().SetFloat("desktop.voiceVolume", 0.25f);
    Prefs().SetFloat("desktop.uiVolume", 7.0f);
    // Differs from the 0 set above, so the 0.75 read after the load can come from nowhere but the
    // saved value.
    Prefs().SetFloat("desktop.effectsVolume", 0.75f);
    LoadScene(R"({"objects": [{"name": "Radio", "components": [{"type": "AudioSource", "bus": "voice"}]}]})");
    EXPECT_FLOAT_EQ(AudioListener::busVolume(AudioBus::Voice), 0.25f);
    EXPECT_FLOAT_EQ(AudioListener::busVolume(AudioBus::Ui), 1.0f);
    EXPECT_FLOAT_EQ(AudioListener::busVolume(AudioBus::Effects), 0.75f);
    EXPECT_FLOAT_EQ(AudioListener::busVolume(AudioBus::Music), 0.5f);
    EXPECT_EQ(engine().FindAny("Radio")->GetComponent<AudioSource>()->bus, AudioBus::Voice);
    EXPECT_NE(LoadError(R"({"objects": [{"name": "R", "components": [{"type": "AudioSource", "bus": "musik"}]}]})")
                  .find("field bus: unknown audio bus 'musik'"),
              std::string::npos);
}

TEST_F(AudioSystemMixTest, APassingSourceRisesInPitchAsItComesAndFallsAsItGoes) {
    engine().CreateObject("Camera")->AddComponent<AudioListenerComponent>();
    AudioSource* heli = Source("Heli", Vec3(-200, 0, 0), 0.5f);
    heli->spatialBlend = 1.0f;
    heli->dopplerLevel = 1.0f;
    heli->Play();
    const float speed = 34.3f;  // a tenth of the speed of sound
    auto fly = [&](float x0, float v, int frames) {
        for (int i = 0; i < frames; ++i) {
            // The source moves v × kDt each frame, about 0.57 m, and the pitch comes from that
            // motion. It flies 5 m to the side of the listener, so the distance never reaches 0.
            heli->transform()->SetPosition(Vec3(x0 + v * kDt * static_cast<float>(i), 0, 5));
            Frames(1);
        }
        return GetSystem<AudioSystem>()->mixVoices()[0].pitch;
    };
    // Coming gives 343 / 308.7 = 1.111 and going 343 / 377.3 = 0.909. The path is not aimed
    // exactly at the listener, which the tolerance allows for.
    EXPECT_NEAR(fly(-200, speed, 10), 343.0f / (343.0f - speed), 2e-3);  // coming
    EXPECT_NEAR(fly(100, speed, 10), 343.0f / (343.0f + speed), 2e-3);   // going (the jump to x = 100 is no motion)
    heli->dopplerLevel = 0;
    EXPECT_FLOAT_EQ(fly(150, speed, 3), 1.0f);
}

}  // namespace

namespace {

TEST(AudioCapture, WritesWhatADeviceWouldHearFrameByFrameAsAWav) {
    TempDir dir;
    auto clip = Constant(0.5f, 48000, 48000);
    MixVoice v = Voice(1, clip);
    AudioCapture capture;
    // Each feed of 1/60 s is 800 frames at 48000 a second, so 15 of them make the 12000 frames
    // expected in the file.
    for (int i = 0; i < 15; ++i) capture.Feed({v}, 1.0f, 1.0 / 60);  // 0.25 s
    AudioCapture::Level l = capture.level();
    EXPECT_NEAR(l.peakLeft, 0.5f, 1e-6);
    EXPECT_NEAR(l.rmsRight, 0.5f, 1e-6);
    EXPECT_EQ(l.fullScale, 0);
    std::string error, path = (dir.Path() / "mix.wav").string();
    ASSERT_TRUE(capture.WriteWav(path, error)) << error;
    AudioClipRef back = AudioClip::LoadAsset(path, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->channels, 2);
    EXPECT_EQ(back->frequency, 48000);
    EXPECT_EQ(back->frames(), 12000u);
    // An odd index is a right sample, so this one, about halfway through the 24000, also checks
    // the second channel.
    EXPECT_NEAR(back->samples[12345], 0.5f, 1e-4);
    // The folder does not exist, so the write has to report failure.
    EXPECT_FALSE(capture.WriteWav((dir.Path() / "no" / "such.wav").string(), error));
}

}  // namespace
