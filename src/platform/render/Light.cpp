/*
 * Converts a light's type to and from JSON, names its fields for the type system, and registers
 * the light with the RenderWorld while it is enabled. Without that system, OnEnable and OnDisable
 * do nothing.
 */
#include "platform/render/Light.h"

#include "platform/render/RenderWorld.h"

namespace rifle {

RIFLEMAN_COMPONENT(Light);

namespace {
// Indexed by the LightType value, so the order must match the enum.
constexpr const char* kTypeNames[] = {"directional", "point", "spot"};
}

LightType ValueTraits<LightType>::Read(const Json& j, const ValueContext&) {
    if (j.is_string()) {
        for (int i = 0; i < 3; ++i)
            if (j.get<std::string>() == kTypeNames[i]) return static_cast<LightType>(i);
    } else if (JsonIsIntegerIn(j, 0, 2)) {
        return static_cast<LightType>(j.get<int>());
    }
    // Unknown names and integers outside 0 to 2 also end here.
    throw ValueError("expected light type \"directional\", \"point\" or \"spot\", got " + JsonKind(j));
}

Json ValueTraits<LightType>::Write(LightType t) { return kTypeNames[static_cast<int>(t)]; }

void Light::Describe(TypeInfo<Light>& t) {
    t.field("lightType", &Light::type)
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("range", &Light::range)
        .field("spotAngle", &Light::spotAngle);
}

void Light::OnEnable() {
    if (RenderWorld* w = GetSystem<RenderWorld>()) w->Add(this);
}

void Light::OnDisable() {
    if (RenderWorld* w = GetSystem<RenderWorld>()) w->Remove(this);
}

}  // namespace rifle
