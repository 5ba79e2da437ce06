/*
 * Builds clips from files, memory or ready samples. LoadAsset reads the whole file and passes it
 * to FromBytes, which picks the decoder by content and decides whether the clip holds decoded
 * samples or its encoded bytes. Failures return null, with the reason in error.
 */
#include "platform/audio/AudioClip.h"

#include <fstream>
#include <iterator>

#include "platform/audio/OggDecoder.h"
#include "platform/audio/WavDecoder.h"

namespace rifle {

std::shared_ptr<AudioClip> AudioClip::LoadAsset(const std::string& fullPath, std::string& error) {
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) {
        error = "cannot open the file";
        return nullptr;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FromBytes("", std::move(bytes), error);
}

std::shared_ptr<AudioClip> AudioClip::FromBytes(const std::string& name, std::vector<std::uint8_t> bytes, std::string& error) {
    auto clip = std::make_shared<AudioClip>();
    clip->path = name;
    if (OggDecoder::Recognises(bytes.data(), bytes.size())) {
        OggInfo info;
        if (!OggDecoder::Load(bytes.data(), bytes.size(), kStreamSeconds, info, *clip, error)) return nullptr;
        // Empty samples after a successful load are the sign for streaming. Length and format must
        // then come from info, because frames() can't derive them from samples.
        if (clip->samples.empty()) {  // too long to decode whole: streamed as it plays
            clip->channels = info.channels;
            clip->frequency = info.frequency;
            clip->streamed = true;
            clip->streamFrames = static_cast<std::size_t>(info.frames);
            clip->encoded = std::move(bytes);
        }
        return clip;
    }
    // Whatever isn't recognised as Ogg is tried as WAV, so the WAV decoder reports the error for
    // unknown formats.
    if (!WavDecoder::Decode(bytes.data(), bytes.size(), *clip, error)) return nullptr;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Create(const std::string& name, int ch, int freq, std::vector<float> s) {
    auto c = std::make_shared<AudioClip>();
    c->path = name;
    c->channels = ch;
    c->frequency = freq;
    c->samples = std::move(s);
    return c;
}

}  // namespace rifle
