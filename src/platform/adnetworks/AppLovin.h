#pragma once
// The AppLovin network (sandbox): an SDK key, rewarded interstitials,
// preloaded interstitials and a banner. Outcomes come back as event texts
// delivered to a listener object named at run time: the network calls the
// operation onAppLovinEventReceived(text) on that object's components.
//
// Events an SDK sends, in its order, each on a later frame:
//   load failed                 "LOADFAILED" (after the load delay)
//   interstitial preloaded      "LOADEDINTER"
//   interstitial shown, closed  "DISPLAYEDINTER", then "HIDDENINTER"
//   rewarded video shown        "VIDEOBEGAN", then on completion
//                               "REWARDAPPROVEDINFO|amount|currency", then "VIDEOSTOPPED"
// Nothing loads before InitializeSdk, or with an empty key.

#include <string>
#include <string_view>

namespace rifle {

class AppLovin {
public:
    static constexpr std::string_view kNetwork = "AppLovin";
    static constexpr std::string_view kInterstitial = "interstitial";
    static constexpr std::string_view kRewarded = "rewarded";
    static constexpr std::string_view kBanner = "banner";

    static void SetSdkKey(const std::string& key);
    static const std::string& SdkKey();
    static void InitializeSdk();
    static bool IsInitialized();

    static void LoadRewardedInterstitial();
    static bool IsIncentInterstitialReady();
    static void ShowRewardedInterstitial();

    static void PreloadInterstitial();
    static bool HasPreloadedInterstitial();
    static void ShowInterstitial();

    static void ShowBanner();
    static void HideBanner();
    static bool BannerVisible();

    // The object whose onAppLovinEventReceived(text) receives the events.
    static void SetEventListener(const std::string& objectName);
    static const std::string& EventListener();
    // Delivers one event text to the listener object now; false (logged)
    // when no active object of that name takes it.
    static bool DeliverEvent(const std::string& text);
};

}  // namespace rifle
