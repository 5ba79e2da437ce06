#pragma once
// Ogg Vorbis decoding with libvorbisfile, from bytes in memory. A file is
// checked whole before it is used: every page's capture pattern and
// checksum, one logical stream, a last page that ends the stream, so a
// damaged file is refused with the byte where the damage starts. Short
// clips are decoded whole; long ones (music) keep their bytes and are
// decoded a block at a time as they play (OggStream).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace rifle {

class AudioClip;

struct OggInfo {
    int channels = 0;
    int frequency = 0;
    std::int64_t frames = 0;  // sample frames of the whole stream
};

class OggDecoder {
public:
    static constexpr int kMaxChannels = 2;
    static constexpr int kMaxRate = 384000;
    static constexpr double kMaxSeconds = 900;  // longer streams are refused

    // True when the bytes start like an Ogg file ("OggS").
    static bool Recognises(const std::uint8_t* data, std::size_t size);
    // Checks the pages and reads the stream's format and length. False with
    // `error` saying what is wrong and where ("damaged page at byte 4096").
    static bool Inspect(const std::uint8_t* data, std::size_t size, OggInfo& info, std::string& error);
    // Inspect, then every sample into `out` (channels, frequency, samples).
    static bool Decode(const std::uint8_t* data, std::size_t size, AudioClip& out, std::string& error);
    // Inspect, and Decode too when the stream lasts at most
    // `decodeUpToSeconds` (one pass: the stream is opened once).
    static bool Load(const std::uint8_t* data, std::size_t size, double decodeUpToSeconds, OggInfo& info, AudioClip& out,
                     std::string& error);
};

// Reads one Ogg Vorbis stream block by block (a streamed clip's voice).
// Opening allocates (libvorbis's own state); reading and seeking do not.
class OggStream {
public:
    OggStream();
    ~OggStream();
    OggStream(const OggStream&) = delete;
    OggStream& operator=(const OggStream&) = delete;

    // The bytes must outlive the stream (the clip holds them).
    bool Open(const std::uint8_t* data, std::size_t size, std::string& error);
    void Close();
    bool isOpen() const;
    int channels() const { return channels_; }

    // Up to `frames` frames, interleaved, from the read position on; fewer
    // at the end, 0 at the end or when the data cannot be decoded.
    long Read(float* out, long frames);
    bool Seek(std::int64_t frame);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int channels_ = 0;
};

}  // namespace rifle
