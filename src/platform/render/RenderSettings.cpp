/*
 * Names the scene-look fields for scene data and puts the component in RenderWorld's settings list
 * while it is enabled. RenderWorld::settings() then picks the first live entry, so disabling that
 * one lets the next take over.
 */
#include "platform/render/RenderSettings.h"

#include "platform/render/RenderWorld.h"

namespace rifle {

RIFLEMAN_COMPONENT(RenderSettings);

// A field left out of this chain is not described to the type system.
void RenderSettings::Describe(TypeInfo<RenderSettings>& t) {
    t.field("ambientSkyColor", &RenderSettings::ambientSkyColor)
        .field("ambientGroundColor", &RenderSettings::ambientGroundColor)
        .field("fog", &RenderSettings::fog)
        .field("fogColor", &RenderSettings::fogColor)
        .field("fogStartDistance", &RenderSettings::fogStartDistance)
        .field("fogEndDistance", &RenderSettings::fogEndDistance)
        .field("sky", &RenderSettings::sky)
        .field("skyColorTop", &RenderSettings::skyColorTop)
        .field("skyColorHorizon", &RenderSettings::skyColorHorizon)
        .field("skyColorGround", &RenderSettings::skyColorGround);
}

void RenderSettings::OnEnable() {
    if (RenderWorld* w = GetSystem<RenderWorld>()) w->Add(this);
}

void RenderSettings::OnDisable() {
    if (RenderWorld* w = GetSystem<RenderWorld>()) w->Remove(this);
}

}  // namespace rifle
