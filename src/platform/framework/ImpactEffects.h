#pragma once
// The scene's impact effects by surface: a hitscan shot that hits something
// spawns the template of what it hit (its Surface; a character's body is
// "flesh"; anything else `defaultSurface`) at the hit point, turned to face
// out of the surface along its normal, and plays that surface's impact clip
// there (3D, effects bus). The same table gives each surface its footstep
// clips, so the effects and the sounds of a surface never disagree. A
// surface with no clip of its own (dirt has none) sounds as the default one.
// The first active one in the scene serves; with none, shots leave nothing.

#include <string>

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Template.h"
#include "platform/engine/TypeInfo.h"

namespace rifle {

class GameObject;
struct RaycastHit;
class Transform;

class ImpactEffects : public Component {
public:
    Template sand, dirt, grass, stone, metal, wood, water, flesh;
    // Impact clips, per surface.
    AudioClipRef sandHit, stoneHit, metalHit, woodHit, waterHit, fleshHit, grassHit;
    // Footstep clips, per surface (one picked at random a step).
    std::vector<AudioClipRef> sandSteps, stoneSteps, metalSteps, woodSteps, grassSteps;
    std::string defaultSurface = "stone";

    // The surface name of what a hit met.
    std::string SurfaceOf(const GameObject* hit) const;
    // The surface of the ground under a point (within `reach` metres down,
    // skipping `ignore` and what lies below it); empty when nothing is there.
    std::string GroundSurface(const Vec3& from, float reach, const Transform* ignore) const;
    // The footstep clips of a surface (the default surface's when it has none).
    const std::vector<AudioClipRef>& StepsFor(const std::string& kind) const;
    // Spawns the effect for the hit and plays its clip; null when there is
    // no effect to spawn.
    GameObject* Spawn(const RaycastHit& hit);
    // The scene's, or null.
    static ImpactEffects* Find();

    static void Describe(TypeInfo<ImpactEffects>& t);

private:
    const Template* For(const std::string& kind) const;
    const AudioClipRef* HitFor(const std::string& kind) const;
};

}  // namespace rifle
