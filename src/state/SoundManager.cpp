/*
 * Plays the scene's button sounds and switches its music to the action clip. The click and go
 * sounds share btnSoundSource, while the music has its own source, so a missing one silences only
 * its own sounds. Each method logs the object's path when its source is unset and then does
 * nothing.
 */
#include "state/SoundManager.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

using namespace rifle;

RIFLEMAN_COMPONENT(SoundManager);

void SoundManager::Describe(TypeInfo<SoundManager>& t) {
    t.field("btnSoundSource", &SoundManager::btnSoundSource)
        .field("btnSoundClip", &SoundManager::btnSoundClip)
        .field("btnSoundClip2", &SoundManager::btnSoundClip2)
        .field("bgSoundSource", &SoundManager::bgSoundSource)
        .field("bgActionSoundStart", &SoundManager::bgActionSoundStart)
        .operation("btnClickSound", &SoundManager::btnClickSound)
        .operation("btnGOSound", &SoundManager::btnGOSound)
        .operation("ActionSound", &SoundManager::ActionSound);
}

void SoundManager::btnClickSound() {
    if (AudioSource* s = btnSoundSource.get()) s->PlayOneShot(btnSoundClip, 1.0f);
    else Log::Error("SoundManager on " + ObjectPath(gameObject()) + ": btnSoundSource is not set");
}

void SoundManager::btnGOSound() {
    if (AudioSource* s = btnSoundSource.get()) s->PlayOneShot(btnSoundClip2, 1.0f);
    else Log::Error("SoundManager on " + ObjectPath(gameObject()) + ": btnSoundSource is not set");
}

void SoundManager::ActionSound() {
    AudioSource* s = bgSoundSource.get();
    if (!s) {
        Log::Error("SoundManager on " + ObjectPath(gameObject()) + ": bgSoundSource is not set");
        return;
    }
    // The clip must be assigned before Play, which starts whatever clip the source holds at that
    // moment.
    s->clip = bgActionSoundStart;
    s->Play();
}
