#pragma once
// Where mixed sound goes. The main thread submits the voice list once a
// frame; a real device mixes it on its own thread. Headless runs get the
// null device, which hears nothing and never touches SDL.

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"

namespace rifle {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual const char* name() const = 0;
    // clips[i] is the clip of voices[i]; the device keeps its own references
    // for as long as its thread may read them.
    virtual void Submit(const std::vector<MixVoice>& voices, const std::vector<AudioClipRef>& clips, float masterVolume) = 0;

    // The null device when headless (Application::IsHeadless() or
    // RIFLEMAN_HEADLESS=1), otherwise SDL's output, falling back to SDL's
    // dummy driver and then to the null device.
    static std::unique_ptr<AudioDevice> OpenDefault();
};

class NullAudioDevice : public AudioDevice {
public:
    const char* name() const override { return "null"; }
    void Submit(const std::vector<MixVoice>&, const std::vector<AudioClipRef>&, float) override {}
};

}  // namespace rifle
