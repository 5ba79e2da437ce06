#pragma once
// A parachuting enemy: the rig comes down with the enemy's behaviour
// switched off; when its volume touches the ground ("scene") the canopy
// and the rig go and the enemy, now a top-level object, starts fighting.
// Its AI starting blinds every enemy again until the player's next shot.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeInfo.h"
#include "platform/framework/AI.h"
#include "platform/framework/CharacterDamage.h"
#include "platform/framework/NPCAttack.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"

class ParachuteController : public rifle::Component {
public:
    rifle::Ref<rifle::NavMeshAgent> agent;
    rifle::Ref<rifle::AI> ai;
    rifle::Ref<rifle::CharacterDamage> characterDamage;
    rifle::Ref<rifle::NPCAttack> npcAttack;
    rifle::Ref<rifle::GameObject> parachute;
    rifle::Ref<rifle::BoxCollider> collider;
    rifle::Ref<rifle::Transform> Enemy;

    void OnTriggerEnter(rifle::GameObject* other) override;

    static void Describe(rifle::TypeInfo<ParachuteController>& t);

private:
    bool landed_ = false;
};
