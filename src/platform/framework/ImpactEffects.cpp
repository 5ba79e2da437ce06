#include "platform/framework/ImpactEffects.h"

#include "platform/engine/GameObject.h"
#include "platform/framework/CharacterDamage.h"
#include "platform/framework/LocationDamage.h"
#include "platform/framework/Surface.h"
#include "platform/physics/Physics.h"

namespace rifle {

RIFLEMAN_COMPONENT(ImpactEffects);

void ImpactEffects::Describe(TypeInfo<ImpactEffects>& t) {
    t.field("sand", &ImpactEffects::sand)
        .field("stone", &ImpactEffects::stone)
        .field("metal", &ImpactEffects::metal)
        .field("wood", &ImpactEffects::wood)
        .field("water", &ImpactEffects::water)
        .field("flesh", &ImpactEffects::flesh)
        .field("defaultSurface", &ImpactEffects::defaultSurface);
}

ImpactEffects* ImpactEffects::Find() { return FindObjectOfType<ImpactEffects>(); }

std::string ImpactEffects::SurfaceOf(const GameObject* hit) const {
    if (!hit) return defaultSurface;
    if (const Surface* s = hit->GetComponentInParent<Surface>()) return s->kind;
    if (hit->GetComponentInParent<LocationDamage>() || hit->GetComponentInParent<CharacterDamage>()) return "flesh";
    return defaultSurface;
}

const Template* ImpactEffects::For(const std::string& kind) const {
    if (kind == "sand") return &sand;
    if (kind == "stone") return &stone;
    if (kind == "metal") return &metal;
    if (kind == "wood") return &wood;
    if (kind == "water") return &water;
    if (kind == "flesh") return &flesh;
    return nullptr;
}

GameObject* ImpactEffects::Spawn(const RaycastHit& hit) {
    const Template* t = For(SurfaceOf(hit.gameObject));
    if (!t || !t->valid()) t = For(defaultSurface);
    if (!t || !t->valid()) return nullptr;
    const Vec3 normal = glm::length(hit.normal) > 1e-4f ? hit.normal : Vec3(0, 1, 0);
    return Instantiate(*t, hit.point + normal * 0.02f, QuatLookRotation(normal));
}

}  // namespace rifle
