#pragma once
// A sound source on an object. Play restarts the source's own clip; one-shot
// plays overlap whatever the source is already playing. Every start and stop
// is kept in the audio record (tests and the driver read it).

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

namespace rifle {

class AudioSource : public Component {
public:
    AudioClipRef clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;
    float spatialBlend = 0.0f;  // 0 flat, 1 fully 3D
    float minDistance = 1.0f;
    float maxDistance = 500.0f;

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    void PlayOneShot(const AudioClipRef& clip, float volumeScale = 1.0f);
    bool isPlaying() const;
    // Seconds into the source's own clip.
    float time() const;

    // Plays a clip at a point through a temporary object that goes when the
    // clip has played.
    static void PlayClipAtPoint(const AudioClipRef& clip, const Vec3& position, float volume = 1.0f);

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Describe(TypeInfo<AudioSource>& t);
};

// What the audio system started and stopped, in order.
struct AudioEvent {
    enum class Kind { Play, OneShot, Stop, Pause, Resume, End } kind = Kind::Play;
    std::string clip;     // asset path or the clip's name
    std::string object;   // path of the source's object
    float volume = 1.0f;  // effective volume at the start (source × scale)
    double time = 0;      // unscaled time
};

class AudioListener {
public:
    // The master volume, 0..1.
    static float volume();
    static void SetVolume(float v);
    // Pauses and resumes all game audio (the pause menu).
    static bool pause();
    static void SetPause(bool paused);

    // Record of starts and stops since the last Take.
    static std::vector<AudioEvent> TakeRecord();
    static const std::vector<AudioEvent>& Record();
};

}  // namespace rifle
