/*
 * Puts the overlay in RenderWorld's list while enabled; enabling it again moves it to the end.
 */
#include "platform/render/ScreenOverlay.h"

#include "platform/render/RenderWorld.h"

namespace rifle {

RIFLEMAN_COMPONENT(ScreenOverlay);

void ScreenOverlay::OnEnable() {
    if (RenderWorld* w = GetSystem<RenderWorld>()) w->Add(this);
}

void ScreenOverlay::OnDisable() {
    if (RenderWorld* w = GetSystem<RenderWorld>()) w->Remove(this);
}

}  // namespace rifle
