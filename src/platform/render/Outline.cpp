/*
 * Registers an outline with RenderWorld while enabled and hands out the renderers in its subtree.
 * The cached list is rebuilt when RenderWorld's change count differs from the one stored with it.
 */
#include "platform/render/Outline.h"

#include "platform/engine/GameObject.h"
#include "platform/render/Renderer.h"
#include "platform/render/RenderWorld.h"

namespace rifle {

RIFLEMAN_COMPONENT(Outline);

void Outline::OnEnable() {
    // All ones stands for "not collected", so the first renderers() call after enabling gathers
    // afresh.
    collectedAt_ = ~std::uint64_t{0};
    if (RenderWorld* w = GetSystem<RenderWorld>()) w->Add(this);
}

void Outline::OnDisable() {
    if (RenderWorld* w = GetSystem<RenderWorld>()) w->Remove(this);
}

const std::vector<Ref<Renderer>>& Outline::renderers() {
    RenderWorld* w = GetSystem<RenderWorld>();
    const std::uint64_t changes = w ? w->rendererChanges() : 0;
    if (changes != collectedAt_) {
        collectedAt_ = changes;
        renderers_.clear();  // keeps its capacity
        Collect(gameObject());
    }
    return renderers_;
}

// Goes depth first and does not test for active objects, so hidden children are included.
void Outline::Collect(GameObject* go) {
    for (const auto& c : go->components())
        if (!c->IsDestroyed())
            if (auto* r = dynamic_cast<Renderer*>(c.get())) renderers_.emplace_back(r);
    for (Transform* child : go->transform()->children()) Collect(child->gameObject());
}

}  // namespace rifle
