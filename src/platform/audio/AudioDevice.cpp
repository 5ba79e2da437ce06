/*
 * Chooses the output device at startup and falls back to the silent one, so callers get a device
 * in every case.
 */
#include "platform/audio/AudioDevice.h"

#include <cstdlib>
#include <cstring>

#include "platform/audio/SdlAudioDevice.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"

namespace rifle {

std::unique_ptr<AudioDevice> AudioDevice::OpenDefault() {
    const char* env = std::getenv("RIFLEMAN_HEADLESS");
    // Tested before SDL is opened. Only the exact value "1" counts; "true" does not.
    if (Application::IsHeadless() || (env && std::strcmp(env, "1") == 0)) return std::make_unique<NullAudioDevice>();
    std::string error;
    if (auto sdl = SdlAudioDevice::Open(error)) {
        Log::Info(std::string("Audio: output through SDL driver ") + sdl->name());
        return sdl;
    }
    Log::Info("Audio: no output device (" + error + "); playing silently");
    return std::make_unique<NullAudioDevice>();
}

}  // namespace rifle
