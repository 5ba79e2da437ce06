/*
 * Picks a mesh by the active scene's name when the soldier wakes and puts it on the listed
 * renderers.
 */
#include "combat/MapOutfit.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

using namespace rifle;

RIFLEMAN_COMPONENT(MapOutfit);

void MapOutfit::Describe(TypeInfo<MapOutfit>& t) {
    t.field("renderers", &MapOutfit::renderers)
        .field("desert", &MapOutfit::desert)
        .field("jungle", &MapOutfit::jungle)
        .field("compound", &MapOutfit::compound);
}

// Names are matched exactly; a scene that is neither of the two gets desert.
const MeshRef& MapOutfit::MeshFor(const std::string& sceneName) const {
    if (sceneName == "JungleMode") return jungle;
    if (sceneName == "GamePlay") return compound;
    return desert;
}

void MapOutfit::Awake() {
    const MeshRef& mesh = MeshFor(SceneManager::GetActiveScene().name);
    if (!mesh) return;
    for (const Ref<SkinnedMeshRenderer>& r : renderers) {
        SkinnedMeshRenderer* s = r.get();
        if (!s || s->mesh == mesh) continue;
        s->mesh = mesh;
        // The skeleton is built for the mesh just assigned, so this must follow the assignment.
        s->BuildSkeleton();
    }
}
