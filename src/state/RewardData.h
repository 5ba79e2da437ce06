#pragma once
// Pays out a rewarded video that was watched to the end, by the reward kind
// in GlobalConstant::watchVideo, and credits coins to the saved balance.
//
// The components it pays through belong to later work, so it reaches them by
// registered name: WatchVideoStore (Watch1Success..Watch4Success), GamePlay
// (fields recoverHealthPannel, recoverGarnadePannel, touchControls, gameOn)
// and FPSPlayer, which must register HealPlayer(amount, isHungerThirstHeal).
//
// A kind whose component is not loaded logs an error naming it and pays
// nothing; kinds 5 and 6 then leave the time scale as it is.

#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

class RewardData : public rifle::Component {
public:
    static constexpr int kHealAmount = 300;
    static constexpr int kGrenadeReward = 3;

    void Awake() override;

    static void RewardedAdWatched();
    static void CoinsAddition(int coins);

    static void Describe(rifle::TypeInfo<RewardData>& t);
};
