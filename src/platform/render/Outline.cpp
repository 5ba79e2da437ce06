#include "platform/render/Outline.h"

#include "platform/render/RenderWorld.h"

namespace rifle {

RIFLEMAN_COMPONENT(Outline);

void Outline::OnEnable() {
    if (RenderWorld* w = RenderWorld::Get()) w->Add(this);
}

void Outline::OnDisable() {
    if (RenderWorld* w = RenderWorld::Get()) w->Remove(this);
}

}  // namespace rifle
