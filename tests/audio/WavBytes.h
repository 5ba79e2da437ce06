/*
 * Turns a format description and float samples into the bytes of a complete WAV file. MakeWav
 * pairs the fmt chunk with the encoded samples, and RiffWave wraps whatever chunks it is handed,
 * so a test can also leave chunks out, reorder them or pass damaged ones. Multi-byte values go
 * through the Put helpers low byte first, whatever the host's byte order. No value is checked: an
 * unsupported format is written just as asked.
 */
#pragma once
// Builds WAV files in memory for the decoder tests.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

struct WavFormat {
    int tag = 1;  // 1 PCM, 3 float
    int channels = 1;
    int rate = 8000;
    int bits = 16;
    bool extensible = false;
};

inline void PutU16(std::vector<std::uint8_t>& b, unsigned v) {
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
inline void PutU32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
}
inline void PutTag(std::vector<std::uint8_t>& b, const char* t) { b.insert(b.end(), t, t + 4); }

// The body is 16 bytes, or 40 when extensible. Byte rate and block align are derived from the
// other fields: 16-bit stereo at 44100 gives 176400 and 4.
inline std::vector<std::uint8_t> FmtChunk(const WavFormat& f) {
    std::vector<std::uint8_t> c;
    PutU16(c, f.extensible ? 0xFFFE : static_cast<unsigned>(f.tag));
    PutU16(c, static_cast<unsigned>(f.channels));
    PutU32(c, static_cast<std::uint32_t>(f.rate));
    PutU32(c, static_cast<std::uint32_t>(f.rate * f.channels * f.bits / 8));
    PutU16(c, static_cast<unsigned>(f.channels * f.bits / 8));
    PutU16(c, static_cast<unsigned>(f.bits));
    if (f.extensible) {
        // Counts the bytes that follow it: 2 for the valid bits, 4 for the speaker mask and 16 for
        // the GUID.
        PutU16(c, 22);
        PutU16(c, static_cast<unsigned>(f.bits));
        PutU32(c, f.channels == 2 ? 3u : 4u);
        PutU16(c, static_cast<unsigned>(f.tag));  // sub-format GUID: tag, then the fixed tail
        const std::uint8_t tail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        c.insert(c.end(), tail, tail + 14);
    }
    return c;
}

inline std::vector<std::uint8_t> EncodeSamples(const WavFormat& f, const std::vector<float>& s) {
    std::vector<std::uint8_t> d;
    for (float v : s) {
        if (f.tag == 3) {
            std::uint32_t u;
            std::memcpy(&u, &v, 4);
            PutU32(d, u);
        } else if (f.bits == 8) {
            // 8-bit WAV samples are unsigned with silence at 128, so -1.0 becomes 1 and 0.5
            // becomes 192.
            d.push_back(static_cast<std::uint8_t>(std::lround(v * 127) + 128));
        } else if (f.bits == 16) {
            PutU16(d, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(v * 32767))));
        } else if (f.bits == 24) {
            std::uint32_t u = static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(v * 8388607)));
            for (int i = 0; i < 3; ++i) d.push_back(static_cast<std::uint8_t>((u >> (8 * i)) & 0xFF));
        } else {
            // Scaled as double, because a float cannot hold 2147483647 and would round it up past
            // the int32 range.
            PutU32(d, static_cast<std::uint32_t>(static_cast<std::int32_t>(std::llround(v * 2147483647.0))));
        }
    }
    return d;
}

struct Chunk {
    std::string id;
    std::vector<std::uint8_t> body;
};

// A RIFF/WAVE file of the chunks given, each padded to an even size.
inline std::vector<std::uint8_t> RiffWave(const std::vector<Chunk>& chunks) {
    std::vector<std::uint8_t> body;
    PutTag(body, "WAVE");
    for (const Chunk& c : chunks) {
        PutTag(body, c.id.c_str());
        PutU32(body, static_cast<std::uint32_t>(c.body.size()));
        body.insert(body.end(), c.body.begin(), c.body.end());
        // The pad byte is left out of the chunk's own size but counted in the RIFF size below.
        if (c.body.size() % 2) body.push_back(0);
    }
    std::vector<std::uint8_t> out;
    PutTag(out, "RIFF");
    PutU32(out, static_cast<std::uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

inline std::vector<std::uint8_t> MakeWav(const WavFormat& f, const std::vector<float>& samples) {
    return RiffWave({{"fmt ", FmtChunk(f)}, {"data", EncodeSamples(f, samples)}});
}
