/*
 * Registers the scene's look as a component, puts it on the RenderWorld list while enabled, and
 * resolves its six sky faces. The faces are cached with the name they belong to: skyFaces loads
 * files when that name no longer matches skyCubemap, and SetSkyFaces fills the same cache from
 * code.
 */
#include "platform/render/RenderSettings.h"

#include <algorithm>
#include <cctype>

#include "platform/engine/Log.h"
#include "platform/render/RenderWorld.h"

namespace rifle {

RIFLEMAN_COMPONENT(RenderSettings);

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
        .field("skyColorGround", &RenderSettings::skyColorGround)
        .field("skyCubemap", &RenderSettings::skyCubemap);
}

const std::array<TextureRef, 6>* RenderSettings::skyFaces() const {
    if (skyCubemap.empty()) return nullptr;
    if (!facesLoaded_ || facesName_ != skyCubemap) {
        // Marked as loaded before any check can fail, so a bad name or file is logged once; later
        // calls reach the null first face below until the name changes.
        facesLoaded_ = true;
        facesName_ = skyCubemap;
        faces_ = {};
        // A name, not a path: it stays inside assets/textures/sky/.
        const bool plain = std::all_of(skyCubemap.begin(), skyCubemap.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
        });
        if (!plain) {
            Log::Error("RenderSettings: skyCubemap '" + skyCubemap + "' is not a name (letters, digits, _ and - only)");
            return nullptr;
        }
        static const char* const kFaces[6] = {"px", "nx", "py", "ny", "pz", "nz"};
        // Filled apart from faces_, so a failure at the fourth file leaves no partial set behind.
        std::array<TextureRef, 6> loaded;
        for (size_t i = 0; i < 6; ++i) {
            const std::string file = "textures/sky/" + skyCubemap + "_" + kFaces[i] + ".png";
            try {
                loaded[i] = Assets::Get<Texture>(file);
            } catch (const ValueError& e) {
                Log::Error(std::string("RenderSettings: sky cubemap: ") + e.what());
                return nullptr;
            }
            if (!loaded[i] || loaded[i]->width <= 0 || loaded[i]->width != loaded[i]->height || loaded[i]->width != loaded[0]->width) {
                Log::Error("RenderSettings: sky cubemap: " + file + " is not square or not the size of " + skyCubemap + "_px.png");
                return nullptr;
            }
        }
        faces_ = loaded;
    }
    return faces_[0] ? &faces_ : nullptr;
}

// Files the faces under the current skyCubemap, so set a name first: skyFaces gives null for an
// empty one and goes to the files once the name differs.
void RenderSettings::SetSkyFaces(std::array<TextureRef, 6> faces) {
    facesLoaded_ = true;
    facesName_ = skyCubemap;
    // Emptied before the checks, so a rejected set gives the gradient, not the previous faces.
    faces_ = {};
    // The first pass proves faces[0] is there before later ones compare widths with it. A
    // 256-pixel face needs at least 256 x 256 x 4 = 262144 bytes.
    for (const TextureRef& f : faces)
        if (!f || f->width <= 0 || f->width != f->height || f->width != faces[0]->width ||
            f->pixels.size() < static_cast<size_t>(f->width) * static_cast<size_t>(f->height) * 4) {
            Log::Error("RenderSettings: sky faces made in code must be six square images of one size");
            return;
        }
    faces_ = std::move(faces);
}

void RenderSettings::OnEnable() {
    if (RenderWorld* w = GetSystem<RenderWorld>()) w->Add(this);
}

void RenderSettings::OnDisable() {
    if (RenderWorld* w = GetSystem<RenderWorld>()) w->Remove(this);
}

}  // namespace rifle
