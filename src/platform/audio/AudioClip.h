#pragma once
// A sound loaded from a WAV file under assets/ (an asset field in scene
// files names it by path: "sounds/click.wav").

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Value.h"

namespace rifle {

class AudioClip : public Asset {
public:
    int channels = 1;
    int frequency = 44100;
    std::vector<float> samples;  // interleaved, -1..1

    float length() const {
        return frequency > 0 && channels > 0 ? static_cast<float>(samples.size()) / static_cast<float>(channels * frequency) : 0.0f;
    }
    // Sample frames (one sample per channel each).
    std::size_t frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
    const std::string& name() const { return path; }

    // PCM 8/16/24/32-bit integer or 32-bit float WAV, mono or stereo.
    static std::shared_ptr<AudioClip> LoadAsset(const std::string& fullPath, std::string& error);
    // A clip made in code (tests, generated tones).
    static std::shared_ptr<AudioClip> Create(const std::string& name, int channels, int frequency, std::vector<float> samples);
};

using AudioClipRef = std::shared_ptr<AudioClip>;

}  // namespace rifle
