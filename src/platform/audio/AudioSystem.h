#pragma once
// Keeps the voices that are playing: each source's own clip and its
// one-shots. The main thread owns them; once a frame it works out each
// voice's gains (volume, distance to the listener, pan) and hands the list
// to the device. Audio runs on unscaled time (a paused game still hears its
// menus) unless AudioListener pauses it.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"

namespace rifle {

class AudioListenerComponent;

class AudioSystem : public EngineSystem {
public:
    static constexpr std::size_t kMaxVoices = 128;

    struct Voice {
        std::uint64_t id = 0;
        Ref<AudioSource> source;  // empty for a voice whose source has gone
        AudioClipRef clip;
        float volumeScale = 1.0f;
        double position = 0;  // seconds into the clip
        bool oneShot = false;
        bool loop = false;
        bool paused = false;
        long long startFrame = 0;  // not advanced in the frame it started
    };

    // The device comes from AudioDevice::OpenDefault unless one is given.
    AudioSystem();
    explicit AudioSystem(std::unique_ptr<AudioDevice> device);
    ~AudioSystem() override;

    int Order() const override { return 100; }
    void EndFrame() override;

    void Start(AudioSource* s, const AudioClipRef& clip, float scale, bool oneShot);
    void StopSource(AudioSource* s, bool record);
    void PauseSource(AudioSource* s, bool paused);
    bool IsPlaying(const AudioSource* s) const;
    double PositionOf(const AudioSource* s) const;
    const std::vector<Voice>& voices() const { return voices_; }
    // Destroys the source's object once nothing plays on it.
    void MarkTemporary(AudioSource* s);

    void AddListener(AudioListenerComponent* l);
    void RemoveListener(AudioListenerComponent* l);
    AudioListenerComponent* listener() const;

    // What the device got at the end of the last frame (tests mix it).
    const std::vector<MixVoice>& mixVoices() const { return mixVoices_; }
    float mixMasterVolume() const { return AudioListener::volume(); }
    const AudioDevice& device() const { return *device_; }

    void Record(AudioEvent::Kind kind, const std::string& clip, const std::string& object, float volume);

private:
    void Advance();
    void DestroyFinishedTemporaries();
    void BuildMix();

    std::vector<Voice> voices_;
    std::uint64_t nextId_ = 1;
    std::vector<Ref<AudioSource>> temporaries_;
    std::vector<Ref<AudioListenerComponent>> listeners_;
    std::vector<MixVoice> mixVoices_;
    std::vector<AudioClipRef> mixClips_;
    std::unique_ptr<AudioDevice> device_;  // last: closed before the clips go
};

}  // namespace rifle
