#pragma once
// SDL2 audio output. The callback runs on SDL's thread: it takes the latest
// voice list through the handoff, then mixes outside its lock.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioHandoff.h"

namespace rifle {

class SdlAudioDevice : public AudioDevice {
public:
    static constexpr int kRate = 48000;
    static constexpr int kBufferFrames = 1024;

    // Opens the default output; when that fails (no device, no server),
    // SDL's dummy driver. Null with `error` when neither opens.
    static std::unique_ptr<SdlAudioDevice> Open(std::string& error);
    ~SdlAudioDevice() override;

    const char* name() const override { return driver_.c_str(); }
    void Submit(const std::vector<MixVoice>& voices, const std::vector<AudioClipRef>& clips, float masterVolume) override;
    // Output frames mixed so far (proof that the callback runs).
    long long framesMixed() const { return framesMixed_.load(); }

    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

private:
    enum class Init { None, Subsystem, Direct };  // how SDL audio was started
    SdlAudioDevice();
    bool OpenOutput();
    static void Callback(void* self, std::uint8_t* stream, int len);

    std::uint32_t device_ = 0;
    Init init_ = Init::None;
    std::string driver_;
    AudioMixer mixer_{kRate, 2};  // audio thread only (once the device runs)
    AudioHandoff handoff_;
    std::atomic<long long> framesMixed_ = 0;
};

}  // namespace rifle
