/*
 * Maps what was hit or stood on to a surface kind, and the kind to effects and sounds. Spawn
 * serves hits: SurfaceOf names the kind, HitFor and For look up its clip and template, and
 * defaultSurface fills in for a missing one. Footfalls go through GroundSurface and then StepsFor,
 * which has the same fallback.
 */
#include "platform/framework/ImpactEffects.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/framework/Blast.h"
#include "platform/framework/CharacterDamage.h"
#include "platform/framework/LocationDamage.h"
#include "platform/framework/Surface.h"
#include "platform/physics/Physics.h"

namespace rifle {

RIFLEMAN_COMPONENT(ImpactEffects);

void ImpactEffects::Describe(TypeInfo<ImpactEffects>& t) {
    t.field("sand", &ImpactEffects::sand)
        .field("dirt", &ImpactEffects::dirt)
        .field("grass", &ImpactEffects::grass)
        .field("stone", &ImpactEffects::stone)
        .field("metal", &ImpactEffects::metal)
        .field("wood", &ImpactEffects::wood)
        .field("water", &ImpactEffects::water)
        .field("flesh", &ImpactEffects::flesh)
        .field("sandHit", &ImpactEffects::sandHit)
        .field("stoneHit", &ImpactEffects::stoneHit)
        .field("metalHit", &ImpactEffects::metalHit)
        .field("woodHit", &ImpactEffects::woodHit)
        .field("waterHit", &ImpactEffects::waterHit)
        .field("fleshHit", &ImpactEffects::fleshHit)
        .field("grassHit", &ImpactEffects::grassHit)
        .field("sandSteps", &ImpactEffects::sandSteps)
        .field("stoneSteps", &ImpactEffects::stoneSteps)
        .field("metalSteps", &ImpactEffects::metalSteps)
        .field("woodSteps", &ImpactEffects::woodSteps)
        .field("grassSteps", &ImpactEffects::grassSteps)
        .field("defaultSurface", &ImpactEffects::defaultSurface);
}

ImpactEffects* ImpactEffects::Find() { return FindObjectOfType<ImpactEffects>(); }

std::string ImpactEffects::SurfaceOf(const GameObject* hit) const {
    if (!hit) return defaultSurface;
    // A Surface on the object or above it comes first, so a character carrying one is not treated
    // as flesh.
    if (const Surface* s = hit->GetComponentInParent<Surface>()) return s->kind;
    if (hit->GetComponentInParent<LocationDamage>() || hit->GetComponentInParent<CharacterDamage>()) return "flesh";
    return defaultSurface;
}

// The pointer is to a member and may lead to an unset template, so callers test both for null and
// for valid().
const Template* ImpactEffects::For(const std::string& kind) const {
    if (kind == "sand") return &sand;
    if (kind == "dirt") return &dirt;
    if (kind == "grass") return &grass;
    if (kind == "stone") return &stone;
    if (kind == "metal") return &metal;
    if (kind == "wood") return &wood;
    if (kind == "water") return &water;
    if (kind == "flesh") return &flesh;
    return nullptr;
}

// There is no entry for dirt, which gives null here and so sounds like defaultSurface in Spawn.
const AudioClipRef* ImpactEffects::HitFor(const std::string& kind) const {
    if (kind == "sand") return &sandHit;
    if (kind == "stone") return &stoneHit;
    if (kind == "metal") return &metalHit;
    if (kind == "wood") return &woodHit;
    if (kind == "water") return &waterHit;
    if (kind == "flesh") return &fleshHit;
    if (kind == "grass") return &grassHit;
    return nullptr;
}

const std::vector<AudioClipRef>& ImpactEffects::StepsFor(const std::string& kind) const {
    const std::vector<AudioClipRef>* v = nullptr;
    if (kind == "sand") v = &sandSteps;
    else if (kind == "stone") v = &stoneSteps;
    else if (kind == "metal") v = &metalSteps;
    else if (kind == "wood") v = &woodSteps;
    else if (kind == "grass") v = &grassSteps;
    // An unknown kind or an empty list asks once more with defaultSurface. The kind test ends the
    // recursion: if the default has no clips either, the second call goes on to return an empty
    // list.
    if ((!v || v->empty()) && kind != defaultSurface) return StepsFor(defaultSurface);
    // Static, because the result is a reference and must outlive the call.
    static const std::vector<AudioClipRef> none;
    return v ? *v : none;
}

std::string ImpactEffects::GroundSurface(const Vec3& from, float reach, const Transform* ignore) const {
    RaycastHit hit;
    // Looks at every layer and skips the walker's own transform. No ground within reach gives an
    // empty string, which differs from ground of the default kind.
    if (!RaycastSkipping(from, Vec3(0, -1, 0), reach, ~0, ignore, hit)) return {};
    return SurfaceOf(hit.gameObject);
}

GameObject* ImpactEffects::Spawn(const RaycastHit& hit) {
    const std::string kind = SurfaceOf(hit.gameObject);
    const AudioClipRef* clip = HitFor(kind);
    // Clip and template fall back separately, so a kind with its own sound but no template plays
    // that sound with the default effect.
    if (!clip || !*clip) clip = HitFor(defaultSurface);
    if (clip && *clip) AudioSource::PlayClipAtPoint(*clip, hit.point);
    const Template* t = For(kind);
    if (!t || !t->valid()) t = For(defaultSurface);
    // The sound has already played by now; null means only that no effect was made.
    if (!t || !t->valid()) return nullptr;
    // A hit without a usable normal is taken as facing up, since no rotation can be made from a
    // zero direction.
    const Vec3 normal = glm::length(hit.normal) > 1e-4f ? hit.normal : Vec3(0, 1, 0);
    // Raised 0.02 along the normal, so the effect does not lie in the surface itself.
    return Instantiate(*t, hit.point + normal * 0.02f, QuatLookRotation(normal));
}

}  // namespace rifle
