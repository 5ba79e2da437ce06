#pragma once
// Debris of an explosion: at start it switches off collisions of physics
// layer 2 with itself (for good), plays one of its sounds, and scatters
// `Num` copies of `Objcet` (a random count in [1, Num) when `random`) round
// its position, each turned at random, sized in [ScaleMin, Scale) when
// `Scale` is above 0, pushed by a random force within ±`Force` and gone
// after `LifeTimeObject` seconds. The scatter is ±`postitionoffset` / 10.

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Template.h"
#include "platform/engine/TypeInfo.h"

class EFX_ExplosionObject : public rifle::Component {
public:
    static constexpr int kDebrisLayer = 2;

    rifle::Vec3 Force{0, 0, 0};
    rifle::Template Objcet;
    int Num = 0;
    int Scale = 20;
    int ScaleMin = 10;
    std::vector<rifle::AudioClipRef> Sounds;
    float LifeTimeObject = 2.0f;
    float postitionoffset = 2.0f;
    bool random = false;

    void Start() override;

    static void Describe(rifle::TypeInfo<EFX_ExplosionObject>& t);
};
