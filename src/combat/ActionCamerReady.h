#pragma once
// The camera rig of the last-kill shot. When the shot fires it sets the
// follow camera after the bullet, from wherever that camera stands (so it
// glides in), and swaps the player's view objects for the shot's (its
// object lists, in order); when the bullet strikes it shows
// `camera1` and turns the follow camera onto the enemy, looking at the
// enemy's body whatever part the bullet struck.

#include <vector>

#include "combat/SmoothFollow.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/TypeInfo.h"

class ActionCamerReady : public rifle::Component {
public:
    std::vector<rifle::Ref<rifle::GameObject>> deactiveObjectList;
    std::vector<rifle::Ref<rifle::GameObject>> activeObjectList;
    rifle::Ref<SmoothFollow> smothfollow;
    rifle::Ref<rifle::GameObject> camera1;
    rifle::Ref<rifle::Transform> targetPoint;    // the bullet, set by the weapon
    rifle::Ref<rifle::Transform> enemyTargeted;  // the bullet's target, set on impact

    void AactiveActionCam();
    void ChangeTargetToEnemy();

    // The object that carries the whole character a struck part belongs to
    // (the part itself when it belongs to none).
    static rifle::Transform* CharacterOf(rifle::Transform* part);

    static void Describe(rifle::TypeInfo<ActionCamerReady>& t);
};
