#pragma once
// A wandering trail head: every `redirectRate` seconds it picks a random
// world point between `DirectionRandomMin` and `DirectionRandomMax`, turns
// towards it (a share min(dt × 10, 1) of the way each frame) and moves
// forward at `Speed`.

#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

class EFX_tailtransformer : public rifle::Component {
public:
    rifle::Vec3 target{0, 0, 0};
    rifle::Vec3 DirectionRandomMax{0, 0, 0};
    rifle::Vec3 DirectionRandomMin{0, 0, 0};
    float Speed = 1.0f;
    float redirectRate = 0.5f;
    float timetemp = 0.0f;

    void Update() override;

    static void Describe(rifle::TypeInfo<EFX_tailtransformer>& t);
};
