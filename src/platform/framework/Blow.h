#pragma once
// One blow, the one fact handed whole from what deals it (a hitscan shot, a
// projectile, an explosion, an enemy's round, the driver) through the body
// part and the character to the game's hooks. Build it by named fields:
//
//     Blow{.damage = 10, .attackDir = dir, .attackerPos = from, .attacker = me, .isPlayer = true}

#include "platform/engine/Math.h"

namespace rifle {

class GameObject;
class Rigidbody;

struct Blow {
    float damage = 0;
    Vec3 attackDir{0, 0, 1};
    Vec3 attackerPos{0, 0, 0};     // the shooter, or an explosion's centre
    GameObject* attacker = nullptr;
    bool isPlayer = false;         // the player dealt it
    bool isExplosion = false;
    Rigidbody* hitBody = nullptr;  // the body hit, if any (a body part sets its own)
    float bodyForce = 0;           // the push on hitBody (an explosion's: its push on every body)
};

}  // namespace rifle
