#pragma once
// The mix rendered on the main thread instead of a sound card: what the
// device would have played, frame by frame, kept as 16-bit stereo at 48 kHz
// and written to a WAV file (the recordings of missions), and its levels
// (the driver's checks of the mix). Runs a mixer of its own, limiter
// included, so it hears exactly what a device hears.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioMixer.h"

namespace rifle {

class AudioCapture {
public:
    static constexpr int kRate = 48000;
    static constexpr double kMaxSeconds = 600;  // a longer capture keeps its first ten minutes

    struct Level {
        float peakLeft = 0, peakRight = 0;  // largest magnitude
        float rmsLeft = 0, rmsRight = 0;
        long long fullScale = 0;  // samples that reached full scale (clipped)
    };

    AudioCapture();

    // Mixes `seconds` more of the voice list (the audio system's list of
    // this frame: voices new to the capture start where the list says).
    void Feed(const std::vector<MixVoice>& voices, float masterVolume, double seconds);

    // The limiter is on unless switched off (to hear what it prevents).
    void SetLimiter(bool on) { mixer_.SetLimiter(on); }
    double seconds() const { return static_cast<double>(frames_) / kRate; }
    Level level() const;
    bool WriteWav(const std::string& path, std::string& error) const;

private:
    AudioMixer mixer_{kRate, 2};
    std::vector<float> block_;
    std::vector<std::int16_t> pcm_;
    double owed_ = 0;  // output frames due but not yet mixed (fractions of a frame)
    long long frames_ = 0;
    float peak_[2] = {0, 0};
    long long fullScale_ = 0;
    double sumSquares_[2] = {0, 0};
};

}  // namespace rifle
