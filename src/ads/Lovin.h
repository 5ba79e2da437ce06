#pragma once
// AppLovin's start-up and event listener, on a persistent object: it hands
// the SDK its key, loads the first rewarded interstitial, registers its own
// object as the event listener and preloads an interstitial. Events mute
// and restore the game while an ad plays, pay an approved reward, and
// retry a failed rewarded load (at most 100 times in a row outside the
// menu scene; any event in the menu scene resets the count).
//
// The first Lovin lives for the whole run; a copy made by a later load of
// its scene removes itself before its start step, so each event reaches
// one listener.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

class Lovin : public rifle::Component {
public:
    static inline std::string sdkKey;   // written by the ad configuration run
    static inline Lovin* Instance = nullptr;
    int MenuSceneName = 1;  // build index of the menu scene "FPS_Menu"
    int count = 0;          // load-failure retries since the last reset

    static constexpr int kMaxRetries = 100;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void onAppLovinEventReceived(const std::string& ev);

    static void Describe(rifle::TypeInfo<Lovin>& t);

private:
    void RewardApproved(const std::string& ev);
};
