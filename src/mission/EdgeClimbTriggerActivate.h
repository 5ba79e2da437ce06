#pragma once
// Anything entering this volume switches on another trigger volume (a
// ledge that only counts once the player has reached it).

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeInfo.h"
#include "platform/physics/BoxCollider.h"

class EdgeClimbTriggerActivate : public rifle::Component {
public:
    rifle::Ref<rifle::BoxCollider> triggerToActivate;

    void OnTriggerEnter(rifle::GameObject* other) override;

    static void Describe(rifle::TypeInfo<EdgeClimbTriggerActivate>& t);
};
