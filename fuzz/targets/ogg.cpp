// Ogg Vorbis sound files: any bytes through the page check, the whole
// decode and a stream read with a seek, as a clip and a streamed voice get
// them. Random bytes rarely keep a page's checksum, so each input also goes
// through with its pages' checksums mended: the Vorbis decoder then sees
// the damage itself.

#include <vector>

#include "FuzzTarget.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/OggDecoder.h"

namespace {

// The Ogg page checksum: CRC-32, polynomial 0x04C11DB7, not reflected, from 0.
std::uint32_t PageCrc(const std::uint8_t* p, std::size_t n) {
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < n; ++i) {
        crc ^= static_cast<std::uint32_t>(p[i]) << 24;
        for (int b = 0; b < 8; ++b) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

void MendChecksums(std::vector<std::uint8_t>& b) {
    std::size_t at = 0;
    while (at + 27 <= b.size() && b[at] == 'O' && b[at + 1] == 'g' && b[at + 2] == 'g' && b[at + 3] == 'S') {
        const std::size_t segments = b[at + 26];
        if (at + 27 + segments > b.size()) return;
        std::size_t body = 0;
        for (std::size_t i = 0; i < segments; ++i) body += b[at + 27 + i];
        const std::size_t size = 27 + segments + body;
        if (at + size > b.size()) return;
        for (int i = 22; i < 26; ++i) b[at + i] = 0;
        const std::uint32_t crc = PageCrc(b.data() + at, size);
        for (int i = 0; i < 4; ++i) b[at + 22 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
        at += size;
    }
}

void Try(const std::uint8_t* data, std::size_t size) {
    rifle::OggInfo info;
    std::string error;
    if (!rifle::OggDecoder::Inspect(data, size, info, error)) {
        if (error.empty()) __builtin_trap();
        return;
    }
    rifle::AudioClip clip;
    if (!rifle::OggDecoder::Decode(data, size, clip, error) && error.empty()) __builtin_trap();
    rifle::OggStream stream;
    if (!stream.Open(data, size, error)) return;
    float block[2 * 512];
    for (int i = 0; i < 4 && stream.Read(block, 512) > 0; ++i) {
    }
    stream.Seek(info.frames / 2);
    stream.Read(block, 512);
}

int FuzzOgg(const std::uint8_t* data, std::size_t size) {
    Try(data, size);
    std::vector<std::uint8_t> mended(data, data + size);
    MendChecksums(mended);
    Try(mended.data(), mended.size());
    return 0;
}

}  // namespace

RIFLEMAN_FUZZ_TARGET(ogg, FuzzOgg)
