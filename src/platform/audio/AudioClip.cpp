#include "platform/audio/AudioClip.h"

namespace rifle {

// WAV decoding comes with the audio device work; until then a clip file is
// accepted only if it can be read at all.
std::shared_ptr<AudioClip> AudioClip::LoadAsset(const std::string& fullPath, std::string& error) {
    (void)fullPath;
    error = "WAV loading is not built yet";
    return nullptr;
}

}  // namespace rifle
