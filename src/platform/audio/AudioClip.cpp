/*
 * Builds clips either by reading a whole file into memory and decoding it, or directly from
 * samples made in code.
 */
#include "platform/audio/AudioClip.h"

#include <fstream>
#include <iterator>

#include "platform/audio/WavDecoder.h"

namespace rifle {

std::shared_ptr<AudioClip> AudioClip::LoadAsset(const std::string& fullPath, std::string& error) {
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) {
        error = "cannot open the file";
        return nullptr;
    }
    // Stream buffer iterators copy raw bytes without skipping whitespace, which formatted reading
    // would drop from the sound data.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto clip = std::make_shared<AudioClip>();
    if (!WavDecoder::Decode(bytes.data(), bytes.size(), *clip, error)) return nullptr;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Create(const std::string& name, int ch, int freq, std::vector<float> s) {
    auto c = std::make_shared<AudioClip>();
    c->path = name;
    c->channels = ch;
    c->frequency = freq;
    // Samples are taken as given, with no check against the channel count.
    c->samples = std::move(s);
    return c;
}

}  // namespace rifle
