// WAV sound files: any bytes through the decoder.

#include "FuzzTarget.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/WavDecoder.h"

namespace {

int FuzzWav(const std::uint8_t* data, std::size_t size) {
    rifle::AudioClip clip;
    std::string error;
    if (!rifle::WavDecoder::Decode(data, size, clip, error) && error.empty()) __builtin_trap();
    return 0;
}

}  // namespace

RIFLEMAN_FUZZ_TARGET(wav, FuzzWav)
