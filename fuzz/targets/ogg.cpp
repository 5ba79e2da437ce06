// Ogg Vorbis sound files: any bytes through the page check, the whole
// decode and a stream read with a seek, as a clip and a streamed voice get them.

#include "FuzzTarget.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/OggDecoder.h"

namespace {

int FuzzOgg(const std::uint8_t* data, std::size_t size) {
    rifle::OggInfo info;
    std::string error;
    if (!rifle::OggDecoder::Inspect(data, size, info, error)) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    rifle::AudioClip clip;
    if (!rifle::OggDecoder::Decode(data, size, clip, error) && error.empty()) __builtin_trap();
    rifle::OggStream stream;
    if (!stream.Open(data, size, error)) return 0;
    float block[2 * 512];
    for (int i = 0; i < 4 && stream.Read(block, 512) > 0; ++i) {
    }
    stream.Seek(info.frames / 2);
    stream.Read(block, 512);
    return 0;
}

}  // namespace

RIFLEMAN_FUZZ_TARGET(ogg, FuzzOgg)
