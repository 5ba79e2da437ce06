#pragma once
// Damage the framework's way, shared by guns, grenades and explosives.
//
// DealDamage finds what takes a blow on the object hit (a LocationDamage,
// else a CharacterDamage, ExplosiveObject or FPSPlayer on it or above it)
// and applies it; false when nothing there takes damage.
// Blast hurts everything within radius once (linear falloff to nothing at
// the edge), pushes bodies and wakes AIs within hearing.

#include "platform/engine/Math.h"
#include "platform/framework/Blow.h"
#include "platform/physics/RaycastSkipping.h"  // the damage path casts its rays with it

namespace rifle {

class GameObject;

bool DealDamage(GameObject* hit, const Blow& blow);
// An explosion centred on atCentre.attackerPos: atCentre.damage at the centre,
// atCentre.bodyForce the push on every body within radius; isExplosion is
// set on every blow it deals. Returns how many things took damage.
int Blast(const Blow& atCentre, float radius, const GameObject* exclude = nullptr);

}  // namespace rifle
