#pragma once
// A health pickup, collected by shooting it: heals the player by 300 and
// goes 0.4 s later; at full health it only says so and stays.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeInfo.h"
#include "platform/framework/FPSPlayer.h"

class HealthAdd : public rifle::Component {
public:
    static constexpr float kHealAmount = 300.0f;
    static constexpr float kDestroyDelay = 0.4f;

    rifle::Ref<rifle::FPSPlayer> FPSPlayerComponent;  // found at start

    void Start() override;
    void AddHealth();
    void DelayForDestroy();

    static void Describe(rifle::TypeInfo<HealthAdd>& t);

private:
    bool used_ = false;  // healed once; on its way out
};
