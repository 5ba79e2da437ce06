#pragma once
// Sums the playing voices into an output buffer: each voice's samples ×
// its gains × the master volume, resampled linearly to the output rate,
// clamped to -1..1. The audio device's callback owns one; tests run one on
// a plain buffer. Nothing here allocates after construction.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace rifle {

class AudioClip;

// One voice as the main thread hands it over (AudioSystem builds these).
struct MixVoice {
    std::uint64_t id = 0;           // stable while the voice lives
    const AudioClip* clip = nullptr;  // kept alive by whoever submits
    double startSeconds = 0;        // where a voice new to the mixer begins
    float gainLeft = 1.0f;          // volume, attenuation and pan, per side
    float gainRight = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool paused = false;
};

class AudioMixer {
public:
    static constexpr std::size_t kMaxVoices = 64;

    AudioMixer(int outputRate, int outputChannels);

    // Takes the voice list: voices seen before keep their place in the clip,
    // new ones start at startSeconds, missing ones are dropped. Beyond
    // kMaxVoices the rest are not heard.
    void Apply(const MixVoice* voices, std::size_t count, float masterVolume);
    // Writes `frames` frames of interleaved output (overwrites `out`).
    void Render(float* out, int frames);

    int outputRate() const { return rate_; }
    int outputChannels() const { return channels_; }
    // Voices that still have something to play (not paused, not finished).
    std::size_t audibleVoices() const;

private:
    struct Slot {
        MixVoice voice;
        double cursor = 0;  // in clip frames
        bool done = false;
    };
    void RenderVoice(Slot& s, float* out, int frames);

    int rate_ = 48000;
    int channels_ = 2;
    float master_ = 1.0f;
    std::vector<Slot> live_;
    std::vector<Slot> next_;
};

}  // namespace rifle
