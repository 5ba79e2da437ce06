#pragma once
// A scene's look: ambient light, fog and sky. One per scene (the first one
// enabled wins); without one the renderer uses these defaults.
//
//   {"type": "RenderSettings", "fog": true, "fogColor": "#b8c4cc",
//    "fogStartDistance": 40, "fogEndDistance": 220, "skyColorTop": "#4d7fbf"}

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/TypeInfo.h"

namespace rifle {

class RenderSettings : public Component {
public:
    Color ambientSkyColor{0.55f, 0.6f, 0.68f, 1};     // light from above on shaded sides
    Color ambientGroundColor{0.3f, 0.27f, 0.24f, 1};  // and from below
    bool fog = false;
    Color fogColor{0.72f, 0.77f, 0.8f, 1};
    float fogStartDistance = 40.0f;
    float fogEndDistance = 300.0f;
    bool sky = true;  // cameras that clear to the sky draw this gradient
    Color skyColorTop{0.3f, 0.5f, 0.78f, 1};
    Color skyColorHorizon{0.75f, 0.82f, 0.88f, 1};
    Color skyColorGround{0.36f, 0.34f, 0.3f, 1};

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeInfo<RenderSettings>& t);
};

}  // namespace rifle
