#pragma once
// RIFF/WAVE decoding into float samples. Our own parser rather than SDL's so
// that headless builds never touch SDL and a bad file says exactly what is
// wrong with it.

#include <cstddef>
#include <cstdint>
#include <string>

namespace rifle {

class AudioClip;

class WavDecoder {
public:
    static constexpr int kMaxChannels = 2;

    // Fills channels, frequency and samples of `out`. False with `error`
    // naming the problem ("unsupported format tag 2 (only PCM and float)").
    static bool Decode(const std::uint8_t* data, std::size_t size, AudioClip& out, std::string& error);
};

}  // namespace rifle
