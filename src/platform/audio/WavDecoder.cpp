/*
 * Decodes a WAV file held in memory into the float samples of an AudioClip. Decode walks the
 * chunks, remembers the first fmt and data chunks, checks the format, then converts the samples
 * one by one. Rejected input returns false with a message in error, and the clip is written only
 * after the checks have passed, so it is then left as it was.
 */
#include "platform/audio/WavDecoder.h"

#include <cmath>
#include <cstring>

#include "platform/audio/AudioClip.h"

namespace rifle {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// The limit also keeps the rate within int for the cast into the clip's frequency.
constexpr std::uint32_t kMaxRate = 384000;

// Built byte by byte, low byte first, so the result does not depend on the host's byte order: 0x44
// 0xAC gives 0xAC44, or 44100.
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t U32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// PCM is scaled to -1..1; finite float samples keep whatever range they have. For float, p must
// have 4 readable bytes, else bits / 8.
float DecodeSample(const std::uint8_t* p, int bits, bool isFloat) {
    if (isFloat) {
        float f;
        std::uint32_t u = U32(p);
        std::memcpy(&f, &u, sizeof f);
        // NaN or infinity would spread through every later sum, so it becomes silence.
        return std::isfinite(f) ? f : 0.0f;
    }
    switch (bits) {
        // 8-bit samples are unsigned with silence at 128: 0 gives -1 and 255 gives about 0.992.
        case 8: return (static_cast<int>(p[0]) - 128) / 128.0f;
        case 16: return static_cast<std::int16_t>(U16(p)) / 32768.0f;
        case 24: {
            // The three bytes go to the top of the word so that shifting back by 8 extends the
            // sign: FF FF FF becomes 0xFFFFFF00, then -1.
            std::int32_t v = static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) << 8 |
                                                       static_cast<std::uint32_t>(p[1]) << 16 |
                                                       static_cast<std::uint32_t>(p[2]) << 24) >> 8;
            return static_cast<float>(v) / 8388608.0f;
        }
        // Divided as double, because a float cannot hold every 32-bit integer exactly.
        default: return static_cast<float>(static_cast<std::int32_t>(U32(p)) / 2147483648.0);
    }
}

}  // namespace

bool WavDecoder::Decode(const std::uint8_t* data, std::size_t size, AudioClip& out, std::string& error) {
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
        error = "not a WAV file (no RIFF/WAVE header)";
        return false;
    }
    const std::uint8_t* fmt = nullptr;
    std::uint32_t fmtSize = 0;
    const std::uint8_t* body = nullptr;
    std::uint32_t bodySize = 0;
    // Chunks may come in any order; unknown ones (LIST, fact...) are skipped.
    std::size_t at = 12;
    // Fewer than 8 bytes left cannot hold a chunk header, so such a tail is ignored.
    while (at + 8 <= size) {
        const std::uint8_t* id = data + at;
        std::uint32_t len = U32(data + at + 4);
        std::size_t start = at + 8;
        // The loop condition ensures start <= size, so this subtraction cannot wrap, while start +
        // len could where size_t is 32 bits.
        if (len > size - start) {
            if (std::memcmp(id, "data", 4) == 0) {
                error = "data chunk is truncated (" + std::to_string(size - start) + " of " + std::to_string(len) + " bytes)";
            } else {
                error = "chunk '" + std::string(reinterpret_cast<const char*>(id), 4) + "' runs past the end of the file";
            }
            return false;
        }
        if (std::memcmp(id, "fmt ", 4) == 0 && !fmt) {
            fmt = data + start;
            fmtSize = len;
        } else if (std::memcmp(id, "data", 4) == 0 && !body) {
            body = data + start;
            bodySize = len;
        }
        // Chunks are padded to an even length: one of 5 bytes starting at 20 puts the next header
        // at 26.
        at = start + len + (len & 1u);
    }
    if (!fmt) {
        error = "no fmt chunk";
        return false;
    }
    // The fields read below reach up to byte 15 of the chunk.
    if (fmtSize < 16) {
        error = "fmt chunk is too short (" + std::to_string(fmtSize) + " bytes)";
        return false;
    }
    std::uint16_t tag = U16(fmt);
    const int channels = U16(fmt + 2);
    const std::uint32_t rate = U32(fmt + 4);
    const int blockAlign = U16(fmt + 12);
    const int bits = U16(fmt + 14);
    if (tag == kFormatExtensible) {
        if (fmtSize < 40) {
            error = "extensible fmt chunk is too short (" + std::to_string(fmtSize) + " bytes)";
            return false;
        }
        // From here on an extensible file is checked like a plain one, by its inner tag.
        tag = U16(fmt + 24);  // the sub-format GUID starts with the plain tag
    }
    if (tag != kFormatPcm && tag != kFormatFloat) {
        error = "unsupported format tag " + std::to_string(tag) + " (only PCM and float)";
        return false;
    }
    const bool isFloat = tag == kFormatFloat;
    if (isFloat ? bits != 32 : (bits != 8 && bits != 16 && bits != 24 && bits != 32)) {
        error = "unsupported " + std::to_string(bits) + " bits per sample" +
                (isFloat ? " for float (only 32)" : " for PCM (only 8, 16, 24, 32)");
        return false;
    }
    if (channels < 1 || channels > kMaxChannels) {
        error = "unsupported channel count " + std::to_string(channels) + " (mono or stereo only)";
        return false;
    }
    if (rate == 0 || rate > kMaxRate) {
        error = "bad sample rate " + std::to_string(rate);
        return false;
    }
    // Samples are read back to back, so a frame must have no padding: 16-bit stereo needs exactly
    // 4 bytes. The earlier checks make the product positive, which keeps the division below from
    // being by zero.
    if (blockAlign != channels * bits / 8) {
        error = "block align " + std::to_string(blockAlign) + " does not match " + std::to_string(channels) + " channels of " +
                std::to_string(bits) + " bits";
        return false;
    }
    if (!body) {
        error = "no data chunk";
        return false;
    }
    // An incomplete last frame is dropped: 10 bytes at 4 per frame give 2 frames.
    const std::size_t frames = bodySize / static_cast<std::uint32_t>(blockAlign);
    if (frames == 0) {
        error = "data chunk holds no samples";
        return false;
    }
    const int bytes = bits / 8;
    out.channels = channels;
    out.frequency = static_cast<int>(rate);
    out.samples.resize(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < out.samples.size(); ++i) out.samples[i] = DecodeSample(body + i * bytes, bits, isFloat);
    return true;
}

}  // namespace rifle
