#pragma once
// A sound loaded from a file under assets/ (an asset field in scene files
// names it by path: "sounds/ui/click.ogg"). WAV and short Ogg Vorbis files
// are decoded whole at load; an Ogg file longer than kStreamSeconds (music,
// voices, the long reloads, explosions) keeps its compressed bytes and is
// decoded as it plays, a block at a time, so a mission's first load decodes
// only its short clips.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Value.h"

namespace rifle {

class AudioClip : public Asset {
public:
    static constexpr double kStreamSeconds = 2.5;

    int channels = 1;
    int frequency = 44100;
    std::vector<float> samples;  // interleaved, -1..1 (empty when streamed)

    bool streamed = false;
    std::vector<std::uint8_t> encoded;  // the Ogg file of a streamed clip
    std::size_t streamFrames = 0;       // its length in sample frames

    float length() const {
        return frequency > 0 ? static_cast<float>(static_cast<double>(frames()) / frequency) : 0.0f;
    }
    // Sample frames (one sample per channel each).
    std::size_t frames() const {
        if (streamed) return streamFrames;
        return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
    }
    // Bytes the clip keeps in memory.
    std::size_t memoryBytes() const { return samples.size() * sizeof(float) + encoded.size(); }
    const std::string& name() const { return path; }

    // WAV (PCM 8/16/24/32-bit integer or 32-bit float) or Ogg Vorbis, mono
    // or stereo, told apart by their first bytes.
    static std::shared_ptr<AudioClip> LoadAsset(const std::string& fullPath, std::string& error);
    // The same from bytes in memory (`name` becomes the clip's path).
    static std::shared_ptr<AudioClip> FromBytes(const std::string& name, std::vector<std::uint8_t> bytes, std::string& error);
    // A clip made in code (tests, generated tones).
    static std::shared_ptr<AudioClip> Create(const std::string& name, int channels, int frequency, std::vector<float> samples);
};

using AudioClipRef = std::shared_ptr<AudioClip>;

}  // namespace rifle
