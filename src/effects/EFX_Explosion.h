#pragma once
// An explosion's push: at start it plays one of its sounds at its position
// and pushes every body with a collider within `Radius` outwards with
// strength `Force` (lifted by an upward modifier of 3).

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

class EFX_Explosion : public rifle::Component {
public:
    static constexpr float kUpwardsModifier = 3.0f;

    int Force = 0;
    int Radius = 0;
    std::vector<rifle::AudioClipRef> Sounds;

    void Start() override;

    static void Describe(rifle::TypeInfo<EFX_Explosion>& t);
};
