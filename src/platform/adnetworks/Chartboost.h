#pragma once
// The Chartboost network (sandbox): interstitials cached and shown by named
// location, and its events to every subscribed listener. Its application id
// and signature are the SDK's own settings, so nothing passes them here.
//
// Events arrive on a later frame: a cache that succeeds or fails, an
// interstitial displayed, then dismissed and closed when it goes. Before a
// show every listener is asked whether it may be displayed.

#include <string>
#include <string_view>

namespace rifle {

// Every event family of the network, for one listener to subscribe to all.
class ChartboostListener {
public:
    virtual ~ChartboostListener() = default;
    // Interstitials.
    virtual bool shouldDisplayInterstitial(const std::string& /*location*/) { return true; }
    virtual void didCacheInterstitial(const std::string& /*location*/) {}
    virtual void didFailToLoadInterstitial(const std::string& /*location*/, const std::string& /*error*/) {}
    virtual void didDisplayInterstitial(const std::string& /*location*/) {}
    virtual void didDismissInterstitial(const std::string& /*location*/) {}
    virtual void didCloseInterstitial(const std::string& /*location*/) {}
    virtual void didClickInterstitial(const std::string& /*location*/) {}
    // More apps.
    virtual bool shouldDisplayMoreApps(const std::string& /*location*/) { return true; }
    virtual void didCacheMoreApps(const std::string& /*location*/) {}
    virtual void didFailToLoadMoreApps(const std::string& /*location*/, const std::string& /*error*/) {}
    virtual void didDisplayMoreApps(const std::string& /*location*/) {}
    virtual void didDismissMoreApps(const std::string& /*location*/) {}
    virtual void didCloseMoreApps(const std::string& /*location*/) {}
    virtual void didClickMoreApps(const std::string& /*location*/) {}
    // Rewarded videos.
    virtual bool shouldDisplayRewardedVideo(const std::string& /*location*/) { return true; }
    virtual void didCacheRewardedVideo(const std::string& /*location*/) {}
    virtual void didFailToLoadRewardedVideo(const std::string& /*location*/, const std::string& /*error*/) {}
    virtual void didDisplayRewardedVideo(const std::string& /*location*/) {}
    virtual void didDismissRewardedVideo(const std::string& /*location*/) {}
    virtual void didCloseRewardedVideo(const std::string& /*location*/) {}
    virtual void didClickRewardedVideo(const std::string& /*location*/) {}
    virtual void didCompleteRewardedVideo(const std::string& /*location*/, int /*reward*/) {}
    virtual void willDisplayVideo(const std::string& /*location*/) {}
    // In-play ads.
    virtual void didCacheInPlay(const std::string& /*location*/) {}
    virtual void didFailToLoadInPlay(const std::string& /*location*/, const std::string& /*error*/) {}
    // Clicks.
    virtual void didFailToRecordClick(const std::string& /*location*/, const std::string& /*error*/) {}
    virtual void didPauseClickForConfirmation() {}
};

class Chartboost {
public:
    static constexpr std::string_view kNetwork = "Chartboost";

    static bool hasInterstitial(const std::string& location);
    static void showInterstitial(const std::string& location);
    static void cacheInterstitial(const std::string& location);

    // A listener receives every event while it is subscribed.
    static void Subscribe(ChartboostListener* listener);
    static void Unsubscribe(ChartboostListener* listener);
    static bool IsSubscribed(const ChartboostListener* listener);
};

}  // namespace rifle
