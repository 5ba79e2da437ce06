// The mixer on plain buffers: summing, gains, master volume, pause, clamping,
// resampling, ends and loops; and the voice list the audio system hands
// over (master volume, listener pause, distance and pan).

#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/audio/AudioListenerComponent.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"

using namespace rifle;

namespace {

// A low rate keeps the sums readable: one output frame is 0.01 s, so 0.5 s is sample 50.
constexpr int kRate = 100;

// The default length is 10 s at kRate, far more than the tests render, so the clip doesn't run
// out.
AudioClipRef Constant(float level, int frames = 1000, int rate = kRate) {
    return AudioClip::Create("c", 1, rate, std::vector<float>(static_cast<size_t>(frames), level));
}

// A mono clip whose sample i is i / 100: the level tells where it plays.
AudioClipRef Ramp() {
    std::vector<float> ramp(100);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / 100;
    return AudioClip::Create("ramp", 1, kRate, ramp);
}

// The voice holds a bare pointer, so the caller must keep the clip's reference for as long as the
// mixer may read it. The id tells the mixer whether this is a voice it already plays.
MixVoice Voice(std::uint64_t id, const AudioClipRef& clip, float gain = 1.0f) {
    MixVoice v;
    v.id = id;
    v.clip = clip.get();
    v.gainLeft = v.gainRight = gain;
    return v;
}

std::vector<float> Render(AudioMixer& m, int frames) {
    // Filled with a value no mix can give, so a sample the mixer failed to write shows up.
    // Channels are interleaved: in stereo, sample 3 is the right side of the second frame.
    std::vector<float> out(static_cast<size_t>(frames * m.outputChannels()), -99.0f);
    m.Render(out.data(), frames);
    return out;
}

TEST(AudioMixer, SumsVoicesTimesGainsAndMasterAndClamps) {
    auto a = Constant(0.4f), b = Constant(0.3f), c = Constant(0.5f);
    AudioMixer m(kRate, 2);
    std::vector<MixVoice> voices = {Voice(1, a), Voice(2, b)};
    m.Apply(voices.data(), voices.size(), 1.0f);
    EXPECT_NEAR(Render(m, 4)[3], 0.7f, 1e-6);

    voices[1].gainLeft = 0.5f;  // left 0.4 + 0.15, right 0.4 + 0.3
    // The master scales the finished sum: 0.55 × 0.5 = 0.275 on the left and 0.7 × 0.5 = 0.35 on
    // the right.
    m.Apply(voices.data(), voices.size(), 0.5f);
    auto out = Render(m, 4);
    EXPECT_NEAR(out[0], 0.275f, 1e-6);
    EXPECT_NEAR(out[1], 0.35f, 1e-6);

    // The sum is 0.4 + 0.3 + 0.5 + 0.5 = 1.7, which is cut to 1, and with negative gains to -1.
    // Voices 3 and 4 share a clip but play separately, since their ids differ.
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
    Render(m, 10);
    v.paused = true;
    // The same id goes in again, so this changes the running voice rather than starting another.
    m.Apply(&v, 1, 1.0f);
    EXPECT_EQ(Render(m, 10), std::vector<float>(10, 0.0f));
    EXPECT_EQ(m.audibleVoices(), 0u);
    v.paused = false;
    m.Apply(&v, 1, 0.0f);
    EXPECT_EQ(Render(m, 10), std::vector<float>(10, 0.0f));  // heard at 0 volume, so it moved on
    m.Apply(&v, 1, 1.0f);
    // 10 frames were heard, 10 paused ones did not count, and 10 at master 0 did, so the next
    // sample is number 20 of the ramp.
    EXPECT_NEAR(Render(m, 1)[0], 0.20f, 1e-6);
}

TEST(AudioMixer, ResamplesLinearlyAndFollowsPitch) {
    // The clip has half the output rate, so an output frame moves half a clip frame and every
    // second sample is the mean of its neighbours.
    auto clip = AudioClip::Create("saw", 1, kRate / 2, {0.0f, 1.0f, 0.0f, -1.0f, 0.0f});
    AudioMixer m(kRate, 1);
    MixVoice v = Voice(1, clip);
    m.Apply(&v, 1, 1.0f);
    auto out = Render(m, 6);
    const std::vector<float> halfway = {0.0f, 0.5f, 1.0f, 0.5f, 0.0f, -0.5f};
    for (size_t i = 0; i < halfway.size(); ++i) EXPECT_NEAR(out[i], halfway[i], 1e-6) << i;

    v.id = 2;  // a new voice at twice the pitch steps a whole clip frame per output frame
    v.pitch = 2.0f;
    // With id 1 the voice would have gone on from its old place. The step is now 2 × 50 / 100 = 1,
    // so outputs 1 and 3 are the clip's own samples 1 and 3.
    m.Apply(&v, 1, 1.0f);
    out = Render(m, 4);
    EXPECT_NEAR(out[1], 1.0f, 1e-6);
    EXPECT_NEAR(out[3], -1.0f, 1e-6);
}

TEST(AudioMixer, AClipEndsOnceAndALoopWraps) {
    auto clip = AudioClip::Create("blip", 2, kRate, {0.1f, 0.2f, 0.3f, 0.4f});  // two stereo frames
    AudioMixer m(kRate, 2);
    MixVoice once = Voice(1, clip);
    m.Apply(&once, 1, 1.0f);
    // One frame more than the clip has: samples 0 to 3 come from the clip and sample 4 is silence.
    auto out = Render(m, 3);
    EXPECT_NEAR(out[0], 0.1f, 1e-6);
    EXPECT_NEAR(out[3], 0.4f, 1e-6);
    EXPECT_FLOAT_EQ(out[4], 0.0f);
    EXPECT_EQ(m.audibleVoices(), 0u);

    MixVoice looped = Voice(2, clip);
    looped.loop = true;
    m.Apply(&looped, 1, 1.0f);
    // Five frames over a two-frame clip play frames 0, 1, 0, 1, 0, so samples 8 and 9 are the
    // first frame again.
    out = Render(m, 5);
    EXPECT_NEAR(out[8], 0.1f, 1e-6);
    EXPECT_NEAR(out[9], 0.2f, 1e-6);
    EXPECT_EQ(m.audibleVoices(), 1u);
}

TEST(AudioMixer, ANewVoiceStartsWhereTheMainThreadSaysAndAGoneOneStops) {
    auto clip = Ramp();
    AudioMixer m(kRate, 1);
    MixVoice v = Voice(1, clip);
    v.startSeconds = 0.5;
    m.Apply(&v, 1, 1.0f);
    EXPECT_NEAR(Render(m, 1)[0], 0.5f, 1e-6);
    // A voice missing from the new list stops. The null pointer goes with a count of 0, so there
    // is nothing to read through it.
    m.Apply(nullptr, 0, 1.0f);
    EXPECT_FLOAT_EQ(Render(m, 1)[0], 0.0f);
}

TEST(AudioMixer, AttenuationFollowsTheDistanceBetweenMinAndMax) {
    struct Case {
        float distance = 0, min = 0, max = 0, gain = 0;
    };
    // The gain is min / distance, with the distance held between min and max: 3 / 6 = 0.5, and 50
    // m with a max of 10 gives 1 / 10. A min of 0 acts as 0.001, giving 0.001 / 5 = 0.0002.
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
        // A fresh mixer on every call, so nothing carries over from an earlier list. The sources
        // play constant loops, so where a voice starts doesn't affect the level.
        AudioMixer m(kRate, 2);
        m.Apply(a->mixVoices().data(), a->mixVoices().size(), a->mixMasterVolume());
        std::vector<float> out(2);
        m.Render(out.data(), 1);
        return out;
    }
    // Sets the source up but doesn't start it; it loops so that it can't end during a test.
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
    // The list is handed over once a frame, so a change to volume, pause or mute needs a frame
    // before Heard can show it.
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
    // Level 0.6 × one-shot volume 0.5 × listener volume 0.5 = 0.15. The music adds nothing, as the
    // listener is still paused.
    menu->PlayOneShot(menu->clip, 0.5f);
    Frames(1);
    EXPECT_NEAR(Heard()[0], 0.15f, 1e-6);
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
    // 4 m away with full attenuation the gain is 1 / 4, and a source straight to the right leaves
    // the left channel empty.
    EXPECT_NEAR(out[0], 0.0f, 1e-6);
    EXPECT_NEAR(out[1], 0.25f, 1e-6);

    cam->transform()->SetEulerAngles(Vec3(0, 180, 0));  // turned round, it is on the left
    right->spatialBlend = 0.5f;  // half flat: gain 0.5 + 0.5 × 0.25, pan 0.5
    Frames(1);
    out = Heard();
    // Panning takes from the far side only: the left keeps the whole 0.625 and the right gets
    // 0.625 × (1 - 0.5) = 0.3125.
    EXPECT_NEAR(out[0], 0.625f, 1e-5);
    EXPECT_NEAR(out[1], 0.3125f, 1e-5);

    cam->SetActive(false);  // no listener: heard flat
    Frames(1);
    out = Heard();
    EXPECT_NEAR(out[0], 1.0f, 1e-6);
    EXPECT_NEAR(out[1], 1.0f, 1e-6);
}

}  // namespace
