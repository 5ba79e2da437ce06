#pragma once
// Chartboost's event listener: subscribed to every Chartboost event while
// its object is active, unsubscribed when it is deactivated. Each event is
// one log line; an interstitial on screen pauses all game audio and its
// dismissal or closing resumes it. Every should-display question is
// answered yes; a Chartboost rewarded video pays nothing.

#include <string>

#include "platform/adnetworks/Chartboost.h"
#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

class ChartBoostListeners : public rifle::Component, public rifle::ChartboostListener {
public:
    void OnEnable() override;
    void OnDisable() override;

    bool shouldDisplayInterstitial(const std::string& location) override;
    void didCacheInterstitial(const std::string& location) override;
    void didFailToLoadInterstitial(const std::string& location, const std::string& error) override;
    void didDisplayInterstitial(const std::string& location) override;
    void didDismissInterstitial(const std::string& location) override;
    void didCloseInterstitial(const std::string& location) override;
    void didClickInterstitial(const std::string& location) override;

    bool shouldDisplayMoreApps(const std::string& location) override;
    void didCacheMoreApps(const std::string& location) override;
    void didFailToLoadMoreApps(const std::string& location, const std::string& error) override;
    void didDisplayMoreApps(const std::string& location) override;
    void didDismissMoreApps(const std::string& location) override;
    void didCloseMoreApps(const std::string& location) override;
    void didClickMoreApps(const std::string& location) override;

    bool shouldDisplayRewardedVideo(const std::string& location) override;
    void didCacheRewardedVideo(const std::string& location) override;
    void didFailToLoadRewardedVideo(const std::string& location, const std::string& error) override;
    void didDisplayRewardedVideo(const std::string& location) override;
    void didDismissRewardedVideo(const std::string& location) override;
    void didCloseRewardedVideo(const std::string& location) override;
    void didClickRewardedVideo(const std::string& location) override;
    void didCompleteRewardedVideo(const std::string& location, int reward) override;
    void willDisplayVideo(const std::string& location) override;

    void didCacheInPlay(const std::string& location) override;
    void didFailToLoadInPlay(const std::string& location, const std::string& error) override;

    void didFailToRecordClick(const std::string& location, const std::string& error) override;
    void didPauseClickForConfirmation() override;

    static void Describe(rifle::TypeInfo<ChartBoostListeners>& t);
};
