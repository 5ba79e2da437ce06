#pragma once
// A sound toggled by the fire button: at start the object's audio source
// takes `sound` as its clip; each release of "Fire1" stops the source if it
// is playing, and otherwise plays `sound` once at full volume.

#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

class PlaySound : public rifle::Component {
public:
    static constexpr const char* kButton = "Fire1";

    rifle::AudioClipRef sound;

    void Start() override;
    void Update() override;

    static void Describe(rifle::TypeInfo<PlaySound>& t) { t.field("sound", &PlaySound::sound); }
};
