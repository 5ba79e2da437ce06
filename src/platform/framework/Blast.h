#pragma once
// Damage the framework's way, shared by guns, grenades and explosives.
//
// DealDamage finds what takes a blow on the object hit (a LocationDamage,
// else a CharacterDamage, ExplosiveObject or FPSPlayer on it or above it)
// and applies it; false when nothing there takes damage.
// Blast hurts everything within radius once (linear falloff to nothing at
// the edge), pushes bodies and wakes AIs within hearing.

#include "platform/engine/Math.h"
#include "platform/physics/RaycastSkipping.h"  // the damage path casts its rays with it

namespace rifle {

class GameObject;
class Rigidbody;
class Transform;
struct RaycastHit;

struct Blow {
    float damage = 0;
    Vec3 direction{0, 0, 1};
    Vec3 attackerPos{0, 0, 0};
    GameObject* attacker = nullptr;
    bool isPlayer = false;
    bool isExplosion = false;
    float force = 0;
};

bool DealDamage(GameObject* hit, const Blow& blow);
// Returns how many things took damage.
int Blast(const Vec3& centre, float radius, float damage, float force, GameObject* attacker, bool isPlayer,
          const GameObject* exclude = nullptr);

}  // namespace rifle
