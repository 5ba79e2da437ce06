#pragma once
// Sums the playing voices into an output buffer: each voice's samples ×
// its gains × the master volume, resampled linearly to the output rate,
// then through the peak limiter (never above -1 dBFS). The audio device's
// callback owns one; tests, the driver's renders and the capture run one on
// a plain buffer. Streamed clips are decoded here, from a fixed set of
// streams made at construction; the only allocation after that is
// libvorbis's own, when a streamed voice starts.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioLimiter.h"

namespace rifle {

class AudioClip;
class OggStream;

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
    static constexpr std::size_t kMaxStreams = 16;  // streamed voices heard at once
    static constexpr int kStreamBlock = 2048;      // frames decoded at a time

    AudioMixer(int outputRate, int outputChannels);
    ~AudioMixer();
    AudioMixer(AudioMixer&&) noexcept;
    AudioMixer& operator=(AudioMixer&&) noexcept;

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
    bool limiterEnabled() const { return limit_; }
    void SetLimiter(bool on) { limit_ = on; }
    const AudioLimiter& limiter() const { return limiter_; }

private:
    struct Slot {
        MixVoice voice;
        double cursor = 0;  // in clip frames
        bool done = false;
        int stream = -1;    // index into streams_ for a streamed clip
    };
    // A streamed voice's decoder and the block of frames it decoded last.
    struct Stream {
        std::unique_ptr<OggStream> ogg;
        std::vector<float> block;
        std::int64_t blockStart = 0;
        long blockFrames = 0;
        bool inUse = false;
    };
    void RenderVoice(Slot& s, float* out, int frames);
    void RenderStreamVoice(Slot& s, float* out, int frames);
    int OpenStream(const MixVoice& v, double startFrame);
    // Frame i of a stream (decoding or seeking as needed); false past the end.
    bool StreamFrame(Stream& st, std::int64_t i, int channels, float& l, float& r);

    int rate_ = 48000;
    int channels_ = 2;
    float master_ = 1.0f;
    bool limit_ = true;
    AudioLimiter limiter_;
    std::vector<Slot> live_;
    std::vector<Slot> next_;
    std::vector<Stream> streams_;
};

}  // namespace rifle
