#pragma once
// A light for the renderer. Scene files give its type as "lightType"
// ("directional", "point" or "spot"; "type" names the component). Range matters for point and spot lights, spotAngle
// (degrees, the full cone) for spots; a directional light shines along its
// object's forward.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/TypeInfo.h"

namespace rifle {

enum class LightType { Directional, Point, Spot };

template <>
struct ValueTraits<LightType> {
    static LightType Read(const Json& j, const ValueContext& ctx);
    static Json Write(LightType t);
    static std::string Name() { return "LightType"; }
};

class Light : public Component {
public:
    LightType type = LightType::Point;
    Color color{1, 1, 1, 1};
    float intensity = 1.0f;
    float range = 10.0f;
    float spotAngle = 30.0f;

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeInfo<Light>& t);
};

}  // namespace rifle
