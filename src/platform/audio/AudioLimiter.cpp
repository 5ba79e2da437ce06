/*
 * Scales each frame by one gain shared by all its channels, which keeps their balance, and carries
 * that gain from call to call.
 */
#include "platform/audio/AudioLimiter.h"

#include <algorithm>
#include <cmath>

namespace rifle {

AudioLimiter::AudioLimiter(int rate) {
    // Covers 1 - 1/e of the way back in kReleaseSeconds.
    release_ = 1.0 - std::exp(-1.0 / (kReleaseSeconds * std::max(1, rate)));
}

void AudioLimiter::Process(float* s, int frames, int channels) {
    for (int f = 0; f < frames; ++f) {
        float* frame = s + static_cast<long>(f) * channels;
        float peak = 0;
        for (int c = 0; c < channels; ++c) peak = std::max(peak, std::fabs(frame[c]));
        // Release comes before the ceiling test, so the raised gain is still checked against this
        // frame. A peak of 2 brings it to about 0.446.
        if (gain_ < 1.0) {
            gain_ += (1.0 - gain_) * release_;
            if (gain_ > 0.999999) gain_ = 1.0;
        }
        if (peak * gain_ > kCeiling) gain_ = kCeiling / static_cast<double>(peak);
        if (gain_ < 1.0) {
            const float g = static_cast<float>(gain_);
            for (int c = 0; c < channels; ++c) frame[c] *= g;
        }
    }
}

}  // namespace rifle
