#pragma once
// AppLovin: an SDK key, rewarded interstitials whose reward arrives as an
// event text to a listener object named at run time, and preloaded
// interstitials. The rewarded side sits behind a swappable network that by
// default has nothing ready; loads and preloads are only recorded.

#include <memory>
#include <string>
#include <string_view>

#include "platform/adnetworks/RewardedVideoNetwork.h"

namespace rifle {

class AppLovin {
public:
    static void SetSdkKey(const std::string& key);
    static const std::string& SdkKey();
    static void InitializeSdk();
    static bool IsInitialized();

    static void LoadRewardedInterstitial();
    static bool IsIncentInterstitialReady();
    static void ShowRewardedInterstitial();
    static void PreloadInterstitial();

    // The object whose onAppLovinEventReceived(text) receives the events.
    static void SetUnityAdListener(const std::string& objectName);
    static const std::string& ListenerName();

    // Replaces the rewarded network (nullptr restores the stand-in).
    static void SetBackend(std::unique_ptr<RewardedVideoNetwork> backend);
    static RewardedVideoNetwork& Backend();
};

}  // namespace rifle
