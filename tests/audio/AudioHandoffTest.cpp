// The handoff between the main thread and the audio thread keeps every clip
// the mixer may read alive, and lets go of the rest.

#include <gtest/gtest.h>

#include "platform/audio/AudioHandoff.h"

using namespace rifle;

namespace {

struct Frame {
    std::vector<MixVoice> voices;
    std::vector<AudioClipRef> clips;
};

// A one-voice list whose only owner is the returned frame.
Frame List(std::uint64_t id, std::weak_ptr<AudioClip>& watch) {
    Frame f;
    f.clips.push_back(AudioClip::Create("c" + std::to_string(id), 1, 100, std::vector<float>(100, 0.5f)));
    MixVoice v;
    v.id = id;
    v.clip = f.clips[0].get();
    f.voices.push_back(v);
    watch = f.clips[0];
    return f;
}

TEST(AudioHandoff, ClipsLiveExactlyAsLongAsTheMixerMayReadThem) {
    AudioHandoff h;
    AudioMixer mixer(100, 1);
    std::weak_ptr<AudioClip> a, b, c, d;
    { Frame f = List(1, a); h.Submit(f.voices, f.clips, 1.0f); }
    ASSERT_FALSE(a.expired()) << "the handoff holds what it was given";
    EXPECT_TRUE(h.TakeInto(mixer));  // the mixer reads a
    EXPECT_FALSE(h.TakeInto(mixer));  // nothing new

    { Frame f = List(2, b); h.Submit(f.voices, f.clips, 1.0f); }
    EXPECT_FALSE(a.expired()) << "the mixer still reads a until it takes the next list";
    { Frame f = List(3, c); h.Submit(f.voices, f.clips, 1.0f); }
    EXPECT_TRUE(b.expired()) << "b was never taken, so nothing reads it";
    EXPECT_FALSE(a.expired());

    EXPECT_TRUE(h.TakeInto(mixer));  // now c
    float out = 0;
    mixer.Render(&out, 1);
    EXPECT_FLOAT_EQ(out, 0.5f);
    { Frame f = List(4, d); h.Submit(f.voices, f.clips, 1.0f); }
    EXPECT_TRUE(a.expired());
    EXPECT_FALSE(c.expired());
}

}  // namespace
