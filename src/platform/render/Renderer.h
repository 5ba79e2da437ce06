#pragma once
// What MeshRenderer and SkinnedMeshRenderer share: shown while enabled and
// active, and a list of materials, one per sub-mesh.
//
// sharedMaterial(s) is what the renderer draws with, shared with every
// other renderer that uses the same material, so changing it changes them
// all. material() gives this renderer its own copy on first use (the
// renderer draws with the copy from then on), so changing it changes only
// this one. Setting shared materials drops the copies.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"
#include "platform/render/Material.h"

namespace rifle {

class Renderer : public Component {
public:
    bool isVisible() const { return isActiveAndEnabled(); }

    const std::vector<MaterialRef>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<MaterialRef> m);
    MaterialRef sharedMaterial() const { return materials_.empty() ? nullptr : materials_.front(); }
    void SetSharedMaterial(MaterialRef m);

    // The first material, made this renderer's own (a new blank material
    // when it has none).
    MaterialRef material();
    // Every material, each made this renderer's own.
    const std::vector<MaterialRef>& materials();
    // Whether materials_[index] is this renderer's own copy.
    bool OwnsMaterial(std::size_t index) const { return index < owned_.size() && owned_[index]; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    template <class T>
    static void DescribeRenderer(TypeInfo<T>& t) {
        using List = std::vector<MaterialRef>;
        t.template property<List>("materials", static_cast<List (T::*)() const>(&Renderer::materialsField),
                                  static_cast<void (T::*)(List)>(&Renderer::SetSharedMaterials));
    }

private:
    std::vector<MaterialRef> materialsField() const { return materials_; }
    MaterialRef& Own(std::size_t index);

    std::vector<MaterialRef> materials_;
    std::vector<bool> owned_;  // parallel to materials_
};

}  // namespace rifle
