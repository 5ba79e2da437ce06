#pragma once
// A peak limiter on the master sum: when a frame would pass the ceiling the
// gain drops at once to hold it there (no look-ahead, so no delay), then
// climbs back towards 1 with the release time. Below the ceiling the sound
// passes untouched. Nothing allocates.

namespace rifle {

class AudioLimiter {
public:
    static constexpr float kCeiling = 0.8912509f;  // -1 dBFS
    static constexpr float kReleaseSeconds = 0.15f;

    explicit AudioLimiter(int rate = 48000);

    // Limits `frames` interleaved frames of `channels` in place.
    void Process(float* samples, int frames, int channels);
    float gain() const { return static_cast<float>(gain_); }
    void Reset() { gain_ = 1.0f; }

private:
    // In double: a float gain a hair under 1 stops climbing (the step falls
    // under its precision).
    double gain_ = 1.0;
    double release_ = 0;  // per-frame step of the climb back, as a fraction of what is left
};

}  // namespace rifle
