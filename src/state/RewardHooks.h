#pragma once
// What a paid rewarded video reaches in game code. RewardData sits below the
// menus, the mission and the player, so it does not look them up: each of
// them fills its slot when its component wakes and clears it when it is
// destroyed.
//
//   void GamePlay::Awake() {
//       RewardData::Hooks().mission.Fill(this, {
//           .recoverHealthPannel = [this] { return recoverHealthPannel.get(); },
//           .recoverGarnadePannel = [this] { return recoverGarnadePannel.get(); },
//           .touchControls = [this] { return touchControls.get(); },
//           .gameOn = [this] { return gameOn.get(); }});
//   }
//   void GamePlay::OnDestroy() { RewardData::Hooks().mission.Clear(this); }
//
// A slot counts only while its owner's object is active in the hierarchy,
// as if the payment had looked among the active objects; an empty slot is
// logged by the payment ("Reward kind 5: no GamePlay is loaded") and pays
// nothing. The last component to fill a slot holds it; Clear only empties
// a slot its caller holds.

#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

// The free-cash offer screen (`WatchVideoStore`): kinds 1 to 4.
struct RewardOffers {
    std::function<void(int kind)> watchSuccess;  // Watch1Success .. Watch4Success
};

// The mission controller (`GamePlay`): the panels kinds 5 and 6 close and
// the controls they bring back. Each returns null when the field is unset.
struct RewardMission {
    std::function<rifle::GameObject*()> recoverHealthPannel;
    std::function<rifle::GameObject*()> recoverGarnadePannel;
    std::function<rifle::GameObject*()> touchControls;
    std::function<rifle::GameObject*()> gameOn;
};

// The player (`FPSPlayer`): kind 5's heal.
struct RewardPlayer {
    std::function<void(float amount, bool isHungerThirstHeal)> healPlayer;
};

template <class Target>
class RewardSlot {
public:
    void Fill(rifle::Component* owner, Target target) {
        owner_ = owner;
        target_ = std::move(target);
    }
    void Clear(const rifle::Component* owner) {
        if (owner_.get() != owner) return;
        owner_ = nullptr;
        target_ = Target{};
    }
    // The filled target, or null when nobody holds the slot, its owner is
    // gone or its object is switched off.
    const Target* Get() const {
        rifle::Component* o = owner_.get();
        return o && o->gameObject()->activeInHierarchy() ? &target_ : nullptr;
    }

private:
    rifle::Ref<rifle::Component> owner_;
    Target target_{};
};

struct RewardHooks {
    RewardSlot<RewardOffers> offers;
    RewardSlot<RewardMission> mission;
    RewardSlot<RewardPlayer> player;
};
