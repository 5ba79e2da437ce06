#pragma once
// A full-screen pass over the 3D view, under the UI, while this component
// is enabled on an active object (the thermal and night-vision looks put one
// on the overlay object they show and hide). Its material's shader picks the
// look:
//   "Overlay/Tint"        the view blended with the material colour (its alpha)
//   "Overlay/NightVision" the view's brightness in green, brightened, vignetted
//   "Overlay/Thermal"     the view's brightness through a cold-to-hot palette
// and the material's main texture, if any, is laid over the whole screen
// (tinted by the colour). Several overlays apply in enable order.

#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"
#include "platform/render/Material.h"

namespace rifle {

class ScreenOverlay : public Component {
public:
    MaterialRef material;

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeInfo<ScreenOverlay>& t) { t.field("material", &ScreenOverlay::material); }
};

}  // namespace rifle
