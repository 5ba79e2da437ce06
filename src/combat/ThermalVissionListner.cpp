/*
 * Swaps an enemy between its normal and thermal renderers by following the shared isThermalEffect
 * flag.
 */
#include "combat/ThermalVissionListner.h"

#include "platform/engine/GameObject.h"

#include "state/GlobalConstant.h"

using namespace rifle;

RIFLEMAN_COMPONENT(ThermalVissionListner);

void ThermalVissionListner::Describe(TypeInfo<ThermalVissionListner>& t) {
    t.field("body", &ThermalVissionListner::body)
        .field("body_thermal", &ThermalVissionListner::body_thermal)
        .field("isMaterialChange", &ThermalVissionListner::isMaterialChange);
}

void ThermalVissionListner::LateUpdate() {
    bool on = GlobalConstant::isThermalEffect;
    // isMaterialChange holds the state last applied, so the renderers are touched only on a
    // change. Its starting value must therefore match how the renderers are set in the scene.
    if (on == isMaterialChange) return;
    if (Renderer* b = body.get()) b->SetEnabled(!on);
    if (Renderer* t = body_thermal.get()) t->SetEnabled(on);
    isMaterialChange = on;
}
