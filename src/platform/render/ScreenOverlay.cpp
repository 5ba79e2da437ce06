#include "platform/render/ScreenOverlay.h"

#include "platform/render/RenderWorld.h"

namespace rifle {

RIFLEMAN_COMPONENT(ScreenOverlay);

void ScreenOverlay::OnEnable() {
    if (RenderWorld* w = RenderWorld::Get()) w->Add(this);
}

void ScreenOverlay::OnDisable() {
    if (RenderWorld* w = RenderWorld::Get()) w->Remove(this);
}

}  // namespace rifle
