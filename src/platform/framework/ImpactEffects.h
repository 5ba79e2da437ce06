#pragma once
// The scene's impact effects by surface: a hitscan shot that hits something
// spawns the template of what it hit (its Surface; a character's body is
// "flesh"; anything else `defaultSurface`) at the hit point, turned to face
// out of the surface along its normal. The first active one in the scene
// serves; with none, shots leave nothing.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Template.h"
#include "platform/engine/TypeInfo.h"

namespace rifle {

class GameObject;
struct RaycastHit;

class ImpactEffects : public Component {
public:
    Template sand, stone, metal, wood, water, flesh;
    std::string defaultSurface = "stone";

    // The surface name of what a hit met.
    std::string SurfaceOf(const GameObject* hit) const;
    // Spawns the effect for the hit; null when there is none to spawn.
    GameObject* Spawn(const RaycastHit& hit);
    // The scene's, or null.
    static ImpactEffects* Find();

    static void Describe(TypeInfo<ImpactEffects>& t);

private:
    const Template* For(const std::string& kind) const;
};

}  // namespace rifle
