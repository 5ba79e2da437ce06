#pragma once
// Keeps the voices that are playing: each source's own clip and its
// one-shots. Audio runs on unscaled time (a paused game still hears its
// menus) unless AudioListener pauses it.

#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"

namespace rifle {

class AudioSystem : public EngineSystem {
public:
    struct Voice {
        Ref<AudioSource> source;  // empty for a voice whose source has gone
        AudioClipRef clip;
        float volumeScale = 1.0f;
        double position = 0;  // seconds into the clip
        bool oneShot = false;
        bool loop = false;
        bool paused = false;
    };

    static AudioSystem* Get();

    int Order() const override { return 100; }
    void EndFrame() override;

    void Start(AudioSource* s, const AudioClipRef& clip, float scale, bool oneShot);
    void StopSource(AudioSource* s, bool record);
    void PauseSource(AudioSource* s, bool paused);
    bool IsPlaying(const AudioSource* s) const;
    double PositionOf(const AudioSource* s) const;
    const std::vector<Voice>& voices() const { return voices_; }

    void Record(AudioEvent::Kind kind, const std::string& clip, const std::string& object, float volume);

private:
    std::vector<Voice> voices_;
};

}  // namespace rifle
