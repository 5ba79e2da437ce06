#pragma once
// The partner's follow trigger: once the partner ("NPC") walks into this
// volume it follows the player from then on.

#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

class AIPartnerWallSeenController : public rifle::Component {
public:
    void OnTriggerEnter(rifle::GameObject* other) override;

    static void Describe(rifle::TypeInfo<AIPartnerWallSeenController>&) {}
};
