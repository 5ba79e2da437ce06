#pragma once
// Keeps the voices that are playing: each source's own clip and its
// one-shots. The main thread owns them; once a frame it works out each
// voice's gains (volume, distance to the listener, pan) and hands the list
// to the device. Audio runs on unscaled time (a paused game still hears its
// menus) unless AudioListener pauses it.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioCapture.h"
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
        float doppler = 1.0f;      // pitch factor from the motion towards the listener
        float lastDistance = -1;   // to the listener at the last mix (-1 none yet)
    };
    static constexpr float kSpeedOfSound = 343.0f;

    // The device comes from AudioDevice::OpenDefault unless one is given.
    AudioSystem();
    explicit AudioSystem(std::unique_ptr<AudioDevice> device);
    ~AudioSystem() override;

    int Order() const override { return 100; }
    void EndFrame() override;
    // Reads the buses' saved volumes again.
    void OnSceneLoaded(Scene& scene) override;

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
    // The bus each entry of mixVoices() plays on.
    const std::vector<AudioBus>& mixBuses() const { return mixBuses_; }

    // Renders the mix of every frame from now on into a capture (the
    // device plays on); StopCapture writes it to a WAV file.
    void StartCapture();
    bool capturing() const { return capture_ != nullptr; }
    const AudioCapture* capture() const { return capture_.get(); }
    // False with `error` when nothing is captured or the file cannot be written.
    bool StopCapture(const std::string& path, std::string& error);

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
    std::vector<AudioBus> mixBuses_;
    std::unique_ptr<AudioCapture> capture_;
    std::unique_ptr<AudioDevice> device_;  // last: closed before the clips go
};

}  // namespace rifle
