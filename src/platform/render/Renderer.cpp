/*
 * Holds a renderer's materials and a parallel flag for each that tells its own copy from a shared
 * one. Both lists must change together; setting shared materials clears the flags, and the
 * material getters clone through Own on first use.
 */
#include "platform/render/Renderer.h"

#include "platform/render/RenderWorld.h"

namespace rifle {

void Renderer::SetSharedMaterials(std::vector<MaterialRef> m) {
    materials_ = std::move(m);
    // The size is read from materials_, since m has been moved from.
    owned_.assign(materials_.size(), false);
}

void Renderer::SetSharedMaterial(MaterialRef m) {
    if (materials_.empty()) {
        materials_.push_back(std::move(m));
        owned_.push_back(false);
        return;
    }
    materials_.front() = std::move(m);
    owned_.front() = false;
}

// The index must be in range; an empty slot gets a blank material.
MaterialRef& Renderer::Own(std::size_t i) {
    if (!owned_[i]) {
        materials_[i] = materials_[i] ? materials_[i]->Clone() : std::make_shared<Material>();
        owned_[i] = true;
    }
    return materials_[i];
}

MaterialRef Renderer::material() {
    if (materials_.empty()) {
        materials_.push_back(nullptr);
        owned_.push_back(false);
    }
    return Own(0);
}

const std::vector<MaterialRef>& Renderer::materials() {
    for (std::size_t i = 0; i < materials_.size(); ++i) Own(i);
    return materials_;
}

void Renderer::OnEnable() {
    if (RenderWorld* w = GetSystem<RenderWorld>()) w->Add(this);
}

void Renderer::OnDisable() {
    if (RenderWorld* w = GetSystem<RenderWorld>()) w->Remove(this);
}

}  // namespace rifle
