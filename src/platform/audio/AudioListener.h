#pragma once
// The master volume, the buses' volumes under it, the pause of all game
// audio and the record of what the audio system started and stopped. The
// listener's place in the world is an AudioListenerComponent (on the
// camera).
//
// The buses' volumes are saved under keys of their own, read again at each
// scene load and written at once by SetBusVolume:
//   desktop.musicVolume, desktop.effectsVolume, desktop.voiceVolume,
//   desktop.uiVolume   float 0..1 (1)
// The master volume is the game's own ("SoundVolume", set by the main
// menu's slider, the pause and resume buttons and the ad events).

#include <string>
#include <vector>

#include "platform/audio/AudioBus.h"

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
    // A bus's volume, 0..1, under the master.
    static float busVolume(AudioBus bus);
    static const AudioBusVolumes& busVolumes();
    // Sets and saves it.
    static void SetBusVolume(AudioBus bus, float v);
    // Reads the saved bus volumes (1 where none is saved).
    static void LoadBusVolumes();
    // "desktop.musicVolume" and so on.
    static std::string BusKey(AudioBus bus);

    static bool pause();
    static void SetPause(bool paused);

    // Record of starts and stops since the last Take.
    static std::vector<AudioEvent> TakeRecord();
    static const std::vector<AudioEvent>& Record();

    // Back to volume 1 (every bus too), not paused, empty record (a new
    // engine does this).
    static void Reset();
    static void Append(AudioEvent e);
};

}  // namespace rifle
