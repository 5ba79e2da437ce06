#include "platform/audio/SdlAudioDevice.h"

#include <SDL.h>


namespace rifle {

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(std::string& error) {
    std::unique_ptr<SdlAudioDevice> d(new SdlAudioDevice());
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) d->init_ = Init::Subsystem;
    if (d->init_ == Init::None || !d->OpenOutput()) {
        // With no variable set SDL picks ALSA, finds no device and fails:
        // start again on the dummy driver.
        error = SDL_GetError();
        SDL_AudioQuit();
        if (d->init_ == Init::None) d->init_ = Init::Direct;
        if (SDL_AudioInit("dummy") != 0 || !d->OpenOutput()) {
            error += std::string("; dummy driver: ") + SDL_GetError();
            return nullptr;
        }
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    d->driver_ = driver ? driver : "?";
    SDL_PauseAudioDevice(d->device_, 0);
    return d;
}

SdlAudioDevice::SdlAudioDevice() = default;

bool SdlAudioDevice::OpenOutput() {
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kBufferFrames;
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) return false;
    // The device starts paused, so the callback cannot run yet.
    mixer_ = AudioMixer(have.freq, have.channels);
    return true;
}

SdlAudioDevice::~SdlAudioDevice() {
    // Closing waits for a running callback; only then may the clips go.
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (init_ == Init::Subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    else if (init_ == Init::Direct) SDL_AudioQuit();
}

void SdlAudioDevice::Submit(const std::vector<MixVoice>& voices, const std::vector<AudioClipRef>& clips, float masterVolume) {
    handoff_.Submit(voices, clips, masterVolume);
}

void SdlAudioDevice::Callback(void* self, std::uint8_t* stream, int len) {
    auto* d = static_cast<SdlAudioDevice*>(self);
    d->handoff_.TakeInto(d->mixer_);
    const int frames = len / static_cast<int>(sizeof(float)) / d->mixer_.outputChannels();
    d->mixer_.Render(reinterpret_cast<float*>(stream), frames);
    d->framesMixed_.fetch_add(frames);
}

}  // namespace rifle
