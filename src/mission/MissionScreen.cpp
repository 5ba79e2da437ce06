/*
 * Small screen and sound actions for references that may be unset: each one resolves its reference
 * first and does nothing when there is no object behind it.
 */
#include "mission/MissionScreen.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "state/SoundManager.h"

using namespace rifle;

void MissionScreen::Show(const Ref<GameObject>& go, bool on) {
    if (GameObject* g = go.get()) g->SetActive(on);
}

void MissionScreen::ClickSound(const Ref<SoundManager>& sounds) {
    if (SoundManager* s = sounds.get()) s->btnClickSound();
}

void MissionScreen::SetMusicVolume(const Ref<SoundManager>& sounds, float volume) {
    if (SoundManager* s = sounds.get())
        if (AudioSource* bg = s->bgSoundSource.get()) bg->volume = volume;
}
