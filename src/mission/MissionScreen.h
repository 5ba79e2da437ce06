#pragma once
// What every duty of the mission controller does to the screen and the
// sound: show or hide a screen object that may be unset, the button click,
// and the background music's volume.

#include "platform/engine/Ref.h"

class SoundManager;
namespace rifle {
class GameObject;
}

class MissionScreen {
public:
    static void Show(const rifle::Ref<rifle::GameObject>& go, bool on);
    static void ClickSound(const rifle::Ref<SoundManager>& sounds);
    static void SetMusicVolume(const rifle::Ref<SoundManager>& sounds, float volume);
};
