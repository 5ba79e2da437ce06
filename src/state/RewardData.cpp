/*
 * Turns a finished rewarded video into its payment. VideoResult passes only a finished video to
 * RewardedAdWatched, which picks the payment by the kind in GlobalConstant::watchVideo and reaches
 * the game through the slots of Hooks. That kind therefore has to be set before the result
 * arrives.
 */
#include "state/RewardData.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/KeyValueStore.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/TimeScale.h"
#include "state/Coins.h"
#include "state/GlobalConstant.h"

using rifle::ShowResult;

void RewardData::VideoResult(ShowResult result) {
    switch (result) {
        case ShowResult::Failed: rifle::Log::Error("The ad failed to be shown."); break;
        case ShowResult::Skipped: rifle::Log::Info("The ad was skipped before reaching the end."); break;
        case ShowResult::Finished:
            RewardedAdWatched();
            rifle::Log::Info("The ad was successfully shown.");
            break;
    }
}

using namespace rifle;

RIFLEMAN_COMPONENT(RewardData);

namespace {

// A mission panel or control a reward opens or closes.
void SetActive(const std::function<GameObject*()>& field, const char* name, bool active, int kind) {
    // An unset hook and a hook returning null are treated alike: logged and skipped, so the
    // caller's remaining steps still run.
    GameObject* go = field ? field() : nullptr;
    if (go)
        go->SetActive(active);
    else
        Log::Error("Reward kind " + std::to_string(kind) + ": GamePlay." + name + " is not set");
}

}  // namespace

// The static local is built on the first call, so a component can fill its slot without depending
// on static initialization order. The reference is to the one shared set.
RewardHooks& RewardData::Hooks() {
    static RewardHooks hooks;
    return hooks;
}

void RewardData::Describe(TypeInfo<RewardData>& t) {
    t.staticOperation("RewardedAdWatched", &RewardData::RewardedAdWatched)
        .staticOperation("CoinsAddition", &RewardData::CoinsAddition);
}

void RewardData::Awake() { DontDestroyOnLoad(gameObject()); }

void RewardData::RewardedAdWatched() {
    Log::Info("Reward Received");
    const RewardHooks& hooks = Hooks();
    const int kind = GlobalConstant::watchVideo;
    const std::string label = "Reward kind " + std::to_string(kind);

    if (kind >= 1 && kind <= 4) {
        const RewardOffers* offers = hooks.offers.Get();
        // Calling an empty std::function throws, so a filled slot without this callback is handled
        // like an empty slot.
        if (!offers || !offers->watchSuccess) {
            Log::Error(label + ": no WatchVideoStore is loaded");
            return;
        }
        offers->watchSuccess(kind);
        return;
    }
    // A kind outside 1 to 6 ends here without an error, after "Reward Received" has already been
    // logged.
    if (kind != 5 && kind != 6) return;
    // Checked before anything is paid, so without a mission neither the heal nor the grenades are
    // given.
    const RewardMission* mission = hooks.mission.Get();
    if (!mission) {
        Log::Error(label + ": no GamePlay is loaded");
        return;
    }
    if (kind == 5) {
        // Without a player there is nobody to heal, but the panel still has
        // to close or the mission stays frozen behind it.
        const RewardPlayer* player = hooks.player.Get();
        if (player && player->healPlayer)
            player->healPlayer(kHealAmount, false);
        else
            Log::Error(label + ": no FPSPlayer is loaded");
        SetActive(mission->recoverHealthPannel, "recoverHealthPannel", false, kind);
        SetActive(mission->touchControls, "touchControls", true, kind);
        SetActive(mission->gameOn, "gameOn", true, kind);
    } else {
        // Adds to the grenades still held, so 2 become 5; no upper limit is applied here.
        GlobalConstant::numOfGarnadUsed += kGrenadeReward;
        SetActive(mission->recoverGarnadePannel, "recoverGarnadePannel", false, kind);
        SetActive(mission->touchControls, "touchControls", true, kind);
    }
    // Only kinds 5 and 6 get this far. Time runs again even if a panel or the player was missing
    // above.
    TimeScale::Set("reward paid", 1.0f);
}

void RewardData::CoinsAddition(int coins) {
    Log::Info(std::to_string(coins) + " Coins Added");
    // A balance at the int limit stays there instead of wrapping negative.
    Coins::Add(coins);
}
