#include "platform/render/Outline.h"

#include "platform/render/RenderWorld.h"

namespace rifle {

RIFLEMAN_COMPONENT(Outline);

void Outline::OnEnable() {
    if (RenderWorld* w = GetSystem<RenderWorld>()) w->Add(this);
}

void Outline::OnDisable() {
    if (RenderWorld* w = GetSystem<RenderWorld>()) w->Remove(this);
}

}  // namespace rifle
