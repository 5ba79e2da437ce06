/*
 * Toggles a sound on the object's own audio source at each button release.
 */
#include "effects/PlaySound.h"

#include "platform/engine/GameObject.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"

using namespace rifle;

RIFLEMAN_COMPONENT(PlaySound);

void PlaySound::Start() {
    if (AudioSource* source = GetComponent<AudioSource>()) source->clip = sound;
}

void PlaySound::Update() {
    if (!Input::GetButtonUp(kButton)) return;
    // Without a source the release is ignored.
    AudioSource* source = GetComponent<AudioSource>();
    if (!source) return;
    // The sound is passed along here, so a `sound` changed after start is heard although the
    // source's clip is still the earlier one.
    if (source->isPlaying())
        source->Stop();
    else
        source->PlayOneShot(sound, 1.0f);
}
