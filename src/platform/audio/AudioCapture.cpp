/*
 * Renders the mix in blocks as time is fed in, gathering peak, RMS and full-scale counts along
 * with the 16-bit samples. WriteWav can then save what has been kept so far, and level() reports
 * on everything rendered.
 */
#include "platform/audio/AudioCapture.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace rifle {
namespace {

// Writes the low byte first, as WAV requires, whatever the host's byte order.
void PutU16(std::ofstream& f, unsigned v) {
    const char b[2] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
    f.write(b, 2);
}
void PutU32(std::ofstream& f, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        const char c = static_cast<char>((v >> (8 * i)) & 0xFF);
        f.write(&c, 1);
    }
}

}  // namespace

AudioCapture::AudioCapture() { block_.resize(1024 * 2); }

void AudioCapture::Feed(const std::vector<MixVoice>& voices, float masterVolume, double seconds) {
    // The list reaches the mixer even when no time is to be rendered.
    mixer_.Apply(voices.data(), voices.size(), masterVolume);
    if (!(seconds > 0)) return;
    // The fraction of a frame is carried over so that the capture doesn't drift: 1/144 s is 333.33
    // frames, so 333 are mixed and about a third waits for the next call.
    owed_ += seconds * kRate;
    long long due = static_cast<long long>(owed_);
    owed_ -= static_cast<double>(due);
    const std::size_t keep = static_cast<std::size_t>(kMaxSeconds * kRate) * 2;
    while (due > 0) {
        const int n = static_cast<int>(std::min<long long>(due, 1024));
        mixer_.Render(block_.data(), n);
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < 2; ++c) {
                const float v = block_[static_cast<std::size_t>(2 * i + c)];
                peak_[c] = std::max(peak_[c], std::fabs(v));
                if (std::fabs(v) >= 0.99999f) ++fullScale_;
                sumSquares_[c] += static_cast<double>(v) * v;
            }
        // Only storage stops at the limit; the levels and the frame count go on, so seconds() can
        // exceed the length of the saved file.
        for (int i = 0; i < 2 * n && pcm_.size() < keep; ++i)
                pcm_.push_back(static_cast<std::int16_t>(std::lround(std::clamp(block_[static_cast<std::size_t>(i)], -1.0f, 1.0f) * 32767.0f)));
        frames_ += n;
        due -= n;
    }
}

AudioCapture::Level AudioCapture::level() const {
    Level l;
    l.peakLeft = peak_[0];
    l.peakRight = peak_[1];
    l.fullScale = fullScale_;
    // Before anything is rendered the RMS stays 0 instead of dividing by zero.
    if (frames_ > 0) {
        l.rmsLeft = static_cast<float>(std::sqrt(sumSquares_[0] / static_cast<double>(frames_)));
        l.rmsRight = static_cast<float>(std::sqrt(sumSquares_[1] / static_cast<double>(frames_)));
    }
    return l;
}

bool AudioCapture::WriteWav(const std::string& path, std::string& error) const {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) {
        error = "cannot write " + path;
        return false;
    }
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(pcm_.size() * sizeof(std::int16_t));
    f.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36.
    PutU32(f, 36 + dataBytes);
    f.write("WAVEfmt ", 8);
    PutU32(f, 16);
    PutU16(f, 1);  // PCM
    PutU16(f, 2);
    PutU32(f, kRate);
    // Bytes per second, at 4 bytes a frame: two channels of two bytes.
    PutU32(f, kRate * 4);
    PutU16(f, 4);
    PutU16(f, 16);
    f.write("data", 4);
    PutU32(f, dataBytes);
    for (std::int16_t s : pcm_) PutU16(f, static_cast<std::uint16_t>(s));
    if (!f) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace rifle
