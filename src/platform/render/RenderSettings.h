#pragma once
// A scene's look: ambient light, fog and sky. One per scene (the first one
// enabled wins); without one the renderer uses these defaults.
//
//   {"type": "RenderSettings", "fog": true, "fogColor": "#b8c4cc",
//    "fogStartDistance": 40, "fogEndDistance": 220, "skyColorTop": "#4d7fbf",
//    "skyCubemap": "jungle"}
//
// `skyCubemap` names six square faces of one size,
// assets/textures/sky/<name>_{px,nx,py,ny,pz,nz}.png (docs/rendering.md says
// how each is seen), drawn in place of the gradient; empty: the gradient.

#include <array>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/TypeInfo.h"
#include "platform/render/Texture.h"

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
    std::string skyCubemap;

    // The faces of `skyCubemap` (+X, -X, +Y, -Y, +Z, -Z), loaded when first
    // asked for after the name changed; null without a name, or when a face
    // is missing or the faces are not square and of one size (logged once,
    // naming the file): the gradient is drawn then.
    const std::array<TextureRef, 6>* skyFaces() const;
    // Faces made in code, for the current `skyCubemap`.
    void SetSkyFaces(std::array<TextureRef, 6> faces);

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeInfo<RenderSettings>& t);

private:
    mutable std::string facesName_;  // the name the faces below were loaded for
    mutable bool facesLoaded_ = false;
    mutable std::array<TextureRef, 6> faces_;
};

}  // namespace rifle
