#pragma once
// The scene's button sounds and music. One per scene that plays button
// sounds; every field is set in the scene.

#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeInfo.h"

class SoundManager : public rifle::Component {
public:
    rifle::Ref<rifle::AudioSource> btnSoundSource = nullptr;
    rifle::AudioClipRef btnSoundClip = nullptr;
    rifle::AudioClipRef btnSoundClip2 = nullptr;  // the go sound when a mission starts
    rifle::Ref<rifle::AudioSource> bgSoundSource = nullptr;
    rifle::AudioClipRef bgActionSoundStart = nullptr;  // replaces the music at the first shot

    // One-shots, so quick clicks overlap instead of cutting each other off.
    void btnClickSound();
    void btnGOSound();
    // Swaps the music for the action clip, played from its start.
    void ActionSound();

    static void Describe(rifle::TypeInfo<SoundManager>& t);
};
