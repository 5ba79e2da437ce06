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
#include "state/GlobalConstant.h"

using namespace rifle;

RIFLEMAN_COMPONENT(RewardData);

namespace {

Component* FindLoaded(const char* typeName) {
    const TypeDesc* desc = TypeRegistry::Find(typeName);
    return desc ? FindObjectOfType(*desc) : nullptr;
}

// The object a designer-wired reference field points at. The table only
// hands out the object's path, so two objects on the same path resolve to
// the first in hierarchy order.
GameObject* ReferencedObject(Component* owner, const char* field, int kind) {
    const FieldInfo* info = owner->type()->FindField(field);
    if (!info) {
        Log::Error("Reward kind " + std::to_string(kind) + ": " + owner->TypeName() + " has no field " + field);
        return nullptr;
    }
    const Json path = info->get(*owner);
    GameObject* go = path.is_string() ? Engine::Get().FindByPath(path.get<std::string>(), true) : nullptr;
    if (!go) Log::Error("Reward kind " + std::to_string(kind) + ": " + owner->TypeName() + "." + field + " is not set");
    return go;
}

void SetReferencedActive(Component* owner, const char* field, bool active, int kind) {
    if (GameObject* go = ReferencedObject(owner, field, kind)) go->SetActive(active);
}

}  // namespace

void RewardData::Describe(TypeInfo<RewardData>& t) {
    t.staticOperation("RewardedAdWatched", &RewardData::RewardedAdWatched)
        .staticOperation("CoinsAddition", &RewardData::CoinsAddition);
}

void RewardData::Awake() { DontDestroyOnLoad(gameObject()); }

void RewardData::RewardedAdWatched() {
    Log::Info("Reward Received");
    Component* offers = FindLoaded("WatchVideoStore");
    Component* mission = FindLoaded("GamePlay");
    const int kind = GlobalConstant::watchVideo;
    const std::string label = "Reward kind " + std::to_string(kind);

    if (kind >= 1 && kind <= 4) {
        if (!offers) {
            Log::Error(label + ": no WatchVideoStore is loaded");
            return;
        }
        CallOperation(offers, "Watch" + std::to_string(kind) + "Success");
        return;
    }
    if (kind != 5 && kind != 6) return;
    if (!mission) {
        Log::Error(label + ": no GamePlay is loaded");
        return;
    }
    if (kind == 5) {
        // Without a player there is nobody to heal, but the panel still has
        // to close or the mission stays frozen behind it.
        if (Component* player = FindLoaded("FPSPlayer"))
            CallOperation(player, "HealPlayer", Json::array({kHealAmount, false}));
        else
            Log::Error(label + ": no FPSPlayer is loaded");
        SetReferencedActive(mission, "recoverHealthPannel", false, kind);
        SetReferencedActive(mission, "touchControls", true, kind);
        SetReferencedActive(mission, "gameOn", true, kind);
    } else {
        GlobalConstant::numOfGarnadUsed += kGrenadeReward;
        SetReferencedActive(mission, "recoverGarnadePannel", false, kind);
        SetReferencedActive(mission, "touchControls", true, kind);
    }
    Time::timeScale = 1.0f;
}

void RewardData::CoinsAddition(int coins) {
    Log::Info(std::to_string(coins) + " Coins Added");
    // A balance at the int limit stays there instead of wrapping negative.
    const std::int64_t sum = std::int64_t{Prefs().GetInt("coins", 0)} + coins;
    Prefs().SetInt("coins", static_cast<int>(std::clamp<std::int64_t>(sum, INT_MIN, INT_MAX)));
}
