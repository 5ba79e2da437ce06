#pragma once
// Dresses a soldier in his map's colours: the desert town's, the jungle
// camp's ("JungleMode") or the walled compound's ("GamePlay"), by the scene
// he wakes in. Each listed skinned renderer (the body and its thermal glow)
// takes that map's mesh; a map left unset keeps what the renderer has.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeInfo.h"
#include "platform/render/Mesh.h"
#include "platform/render/SkinnedMeshRenderer.h"

class MapOutfit : public rifle::Component {
public:
    std::vector<rifle::Ref<rifle::SkinnedMeshRenderer>> renderers;
    rifle::MeshRef desert;
    rifle::MeshRef jungle;
    rifle::MeshRef compound;

    // The mesh for a scene name.
    const rifle::MeshRef& MeshFor(const std::string& sceneName) const;

    void Awake() override;

    static void Describe(rifle::TypeInfo<MapOutfit>& t);
};
