#pragma once
// A coin chest: the player walking into its volume raises coinsBoxTrigger
// for the mission controller's coin splash and removes the chest model.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeInfo.h"

class CoinsHandlers : public rifle::Component {
public:
    rifle::Ref<rifle::GameObject> Chest;

    void OnTriggerEnter(rifle::GameObject* other) override;

    static void Describe(rifle::TypeInfo<CoinsHandlers>& t);
};
