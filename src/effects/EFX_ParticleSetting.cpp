/*
 * Times an effect's life and fades its light. Start stamps the game time and may randomise the
 * rotation; Update compares the clock with that stamp, ends the object once, and adjusts the light
 * in every frame, the last included.
 */
#include "effects/EFX_ParticleSetting.h"

#include <algorithm>

#include "effects/RandomRotation.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/render/Light.h"

using namespace rifle;

RIFLEMAN_COMPONENT(EFX_ParticleSetting);

void EFX_ParticleSetting::Describe(TypeInfo<EFX_ParticleSetting>& t) {
    t.field("LightIntensityMult", &EFX_ParticleSetting::LightIntensityMult)
        .field("LifeTime", &EFX_ParticleSetting::LifeTime)
        .field("RandomRotation", &EFX_ParticleSetting::RandomRotation)
        .field("SpawnEnd", &EFX_ParticleSetting::SpawnEnd)
        .field("timetemp", &EFX_ParticleSetting::timetemp);
}

void EFX_ParticleSetting::Start() {
    timetemp = static_cast<float>(Time::time);
    if (RandomRotation) effects::ReplaceRotationComponents(transform());
}

// With the defaults, a light starting at 1 is down to about 0.5 when the second is up.
void EFX_ParticleSetting::Update() {
    if (!ended_ && Time::time > static_cast<double>(timetemp) + LifeTime) {
        // Once: the object goes at the end of this frame.
        ended_ = true;
        // The replacement copies position and rotation while this object still exists.
        if (SpawnEnd.valid()) Instantiate(SpawnEnd, transform()->position(), transform()->rotation());
        Destroy(gameObject());
    }
    // A light never goes below dark.
    if (Light* light = GetComponent<Light>()) light->intensity = std::max(0.0f, light->intensity + LightIntensityMult * Time::deltaTime);
}
