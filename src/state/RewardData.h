#pragma once
// Pays out a rewarded video that was watched to the end, by the reward kind
// in GlobalConstant::watchVideo, and credits coins to the saved balance.
//
// It pays through the free-cash offers (WatchVideoStore), the mission
// controller (GamePlay) and the player (FPSPlayer), which sit above it: each
// fills its slot of Hooks() when it wakes and clears it when it is destroyed
// (RewardHooks.h shows how).
//
// A kind whose component is not loaded logs an error naming it and pays
// nothing; kinds 5 and 6 then leave the time scale as it is.

#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"
#include "platform/adnetworks/ShowResult.h"
#include "state/RewardHooks.h"

class RewardData : public rifle::Component {
public:
    static constexpr int kHealAmount = 300;
    static constexpr int kGrenadeReward = 3;

    void Awake() override;

    static void RewardedAdWatched();
    static void CoinsAddition(int coins);
    // A rewarded video's result, as every screen that offers one handles it:
    // logged, and a finished video paid.
    static void VideoResult(rifle::ShowResult result);
    // The game's reward targets, filled by their components.
    static RewardHooks& Hooks();

    static void Describe(rifle::TypeInfo<RewardData>& t);
};
