#pragma once
// A short-lived effect object: `LifeTime` seconds after it starts it spawns
// `SpawnEnd` (if set) where it is and goes at the end of that frame; every
// frame its light (if it has one) changes by `LightIntensityMult` per
// second, so with the defaults it dims by 0.5 a second. With
// `RandomRotation` it turns at random when it starts.

#include "platform/engine/Component.h"
#include "platform/engine/Template.h"
#include "platform/engine/TypeInfo.h"

class EFX_ParticleSetting : public rifle::Component {
public:
    float LightIntensityMult = -0.5f;
    float LifeTime = 1.0f;
    bool RandomRotation = false;
    rifle::Template SpawnEnd;
    float timetemp = 0.0f;

    void Start() override;
    void Update() override;

    static void Describe(rifle::TypeInfo<EFX_ParticleSetting>& t);

private:
    bool ended_ = false;
};
