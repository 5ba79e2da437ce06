#pragma once
// The master volume, the pause of all game audio and the record of what
// the audio system started and stopped. The listener's place in the world
// is an AudioListenerComponent (on the camera).

#include <string>
#include <vector>

namespace rifle {

// What the audio system started and stopped, in order.
struct AudioEvent {
    enum class Kind { Play, OneShot, Stop, Pause, Resume, End } kind = Kind::Play;
    std::string clip;     // asset path or the clip's name
    std::string object;   // path of the source's object
    float volume = 1.0f;  // effective volume at the start (source × scale)
    double time = 0;      // unscaled time

    // "play", "oneshot", "stop", "pause", "resume", "end".
    static const char* KindName(Kind k);
};

class AudioListener {
public:
    // The master volume, 0..1.
    static float volume();
    static void SetVolume(float v);
    // Pauses and resumes all game audio (the pause menu); sources with
    // ignoreListenerPause keep playing.
    static bool pause();
    static void SetPause(bool paused);

    // Record of starts and stops since the last Take.
    static std::vector<AudioEvent> TakeRecord();
    static const std::vector<AudioEvent>& Record();

    // Back to volume 1, not paused, empty record (a new engine does this).
    static void Reset();
    static void Append(AudioEvent e);
};

}  // namespace rifle
