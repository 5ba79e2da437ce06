/*
 * Counts down from a throw and then deals one blast, attributed to the thrower, before destroying
 * its own object. Throw arms the fuse and Update runs it down to Explode, which can also be called
 * directly, thrown or not. The exploded_ flag is shared by both paths, so the blast happens once.
 */
#include "platform/framework/Grenade.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/framework/Blast.h"
#include "platform/framework/ObjectPool.h"
#include "platform/physics/Rigidbody.h"

namespace rifle {

RIFLEMAN_COMPONENT(Grenade);

void Grenade::Describe(TypeInfo<Grenade>& t) {
    t.field("fuseTime", &Grenade::fuseTime)
        .field("radius", &Grenade::radius)
        .field("damage", &Grenade::damage)
        .field("force", &Grenade::force)
        .field("explosionPoolIndex", &Grenade::explosionPoolIndex)
        .field("thrower", &Grenade::thrower)
        .field("thrownByPlayer", &Grenade::thrownByPlayer)
        .operation("Throw", &Grenade::Throw)
        .operation("Explode", &Grenade::Explode);
}

void Grenade::Throw(Vec3 velocity) {
    fuse_ = fuseTime;
    if (auto* b = GetComponent<Rigidbody>()) b->SetVelocity(velocity);
}

void Grenade::Update() {
    // The fuse starts at -1, so a grenade that has not been thrown does not count down.
    if (fuse_ < 0 || exploded_) return;
    fuse_ -= Time::deltaTime;
    if (fuse_ <= 0) Explode();
}

void Grenade::Explode() {
    if (exploded_) return;
    // Set before the blast, so a call coming back here during it returns at once.
    exploded_ = true;
    const Vec3 at = transform()->position();
    // The effect is optional; the damage below does not depend on it.
    if (explosionPoolIndex >= 0 && ObjectPool::Instance && ObjectPool::Instance->Entry(explosionPoolIndex))
        ObjectPool::Instance->SpawnPooledObj(explosionPoolIndex, at, QuatIdentity());
    Blast(Blow{.damage = damage, .attackerPos = at, .attacker = thrower.get(), .isPlayer = thrownByPlayer, .bodyForce = force},
          radius, gameObject());
    Destroy(gameObject());
}

}  // namespace rifle
