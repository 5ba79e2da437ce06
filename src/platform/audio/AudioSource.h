#pragma once
// A sound source on an object. Play restarts the source's own clip; one-shot
// plays overlap whatever the source is already playing. Every start and stop
// is kept in the audio record (tests and the driver read it). Sounds run on
// unscaled time: a clip lasts its length whatever Time.timeScale says.

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBus.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

namespace rifle {

class AudioSource : public Component {
public:
    AudioClipRef clip;
    float volume = 1.0f;
    float pitch = 1.0f;  // playback speed; 0 holds, below 0 counts as 0
    bool loop = false;
    bool playOnAwake = false;  // plays each time the source is enabled
    bool mute = false;         // plays on, silently
    bool ignoreListenerPause = false;  // menus heard while AudioListener pauses the game
    float spatialBlend = 0.0f;  // 0 flat, 1 fully 3D
    float minDistance = 1.0f;   // full volume within, then minDistance / distance
    float maxDistance = 500.0f; // no further fall-off beyond
    AudioBus bus = AudioBus::Effects;  // "music", "effects", "voice" or "ui"
    // How much the pitch follows the source's and the listener's speed
    // towards each other (a passing helicopter); 0 none, 1 as in air.
    float dopplerLevel = 0.0f;

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    void PlayOneShot(const AudioClipRef& clip, float volumeScale = 1.0f);
    // The source's own clip is playing (one-shots do not count; a paused
    // clip does not either).
    bool isPlaying() const;
    // Seconds into the source's own clip.
    float time() const;

    // Plays a clip at a point through a temporary object that goes when the
    // clip has played (or is stopped).
    static void PlayClipAtPoint(const AudioClipRef& clip, const Vec3& position, float volume = 1.0f);

    // Gain of a spatial source `distance` away, before blending.
    static float Attenuation(float distance, float minDistance, float maxDistance);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Describe(TypeInfo<AudioSource>& t);
};

}  // namespace rifle
