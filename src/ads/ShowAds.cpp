/*
 * Maps panel buttons to calls on four ad networks, showing an ad only where the network reports
 * one ready; banners are requested without such a test. Chartboost buttons fall back to caching
 * when nothing is ready, so Start fills those locations ahead of the first press. Rewarded videos
 * from the video network report to HandleShowResult, which pays for a finished one. The operations
 * that belong to the sub-panels close both before doing anything else.
 */
#include "ads/ShowAds.h"

#include "platform/adnetworks/AdMob.h"
#include "platform/adnetworks/AppLovin.h"
#include "platform/adnetworks/Chartboost.h"
#include "platform/adnetworks/VideoAdNetwork.h"
#include "platform/engine/Log.h"
#include "state/RewardData.h"

using namespace rifle;

RIFLEMAN_COMPONENT(ShowAds);

void ShowAds::Describe(TypeInfo<ShowAds>& t) {
    t.field("simple", &ShowAds::simple)
        .field("rewarded", &ShowAds::rewarded)
        .operation("ChartBoostMMEnd", &ShowAds::ChartBoostMMEnd)
        .operation("ChartBoostGLEnd", &ShowAds::ChartBoostGLEnd)
        .operation("ChartBoostStatic", &ShowAds::ChartBoostStatic)
        .operation("ChartBoost", &ShowAds::ChartBoost)
        .operation("AdMobBanner", &ShowAds::AdMobBanner)
        .operation("HideAdMobBanner", &ShowAds::HideAdMobBanner)
        .operation("DestroyAdMobBanner", &ShowAds::DestroyAdMobBanner)
        .operation("AdMobInterstitial", &ShowAds::AdMobInterstitial)
        .operation("ShowAppLovin", &ShowAds::ShowAppLovin)
        .operation("ShowAppLovinBanner", &ShowAds::ShowAppLovinBanner)
        .operation("HideAppLovinBanner", &ShowAds::HideAppLovinBanner)
        .operation("DestroyAppLovinBanner", &ShowAds::DestroyAppLovinBanner)
        .operation("ShowVungle", &ShowAds::ShowVungle)
        .operation("ShowVideoAdNetwork", &ShowAds::ShowVideoAdNetwork)
        .operation("EnableSimple", &ShowAds::EnableSimple)
        .operation("EnableRewarded", &ShowAds::EnableRewarded)
        .operation("VungleRewarded", &ShowAds::VungleRewarded)
        .operation("ShowAppLovinRewarded", &ShowAds::ShowAppLovinRewarded)
        .operation("ShowVideoAdNetworkRewardedAd", &ShowAds::ShowVideoAdNetworkRewardedAd)
        .operation("ShowRewardedAd", &ShowAds::ShowRewardedAd);
}

namespace {

// Does one or the other, not both: a press that had to cache shows nothing, and since loading
// takes time, a later press shows the ad.
void ShowOrCache(const std::string& location) {
    if (Chartboost::hasInterstitial(location)) Chartboost::showInterstitial(location);
    else Chartboost::cacheInterstitial(location);
}

// An unassigned panel reference is skipped.
void Show(const Ref<GameObject>& go, bool on) {
    if (GameObject* g = go.get()) g->SetActive(on);
}

}  // namespace

void ShowAds::Start() {
    for (const char* location : {"MainMenuEnd", "MainMenuStart", "Static", "GameLoopEnd"}) {
        // A location that already holds an ad is passed over, which avoids a needless request and
        // also skips the log line below.
        if (Chartboost::hasInterstitial(location)) continue;
        Chartboost::cacheInterstitial(location);
        // The string_view makes this a comparison of characters; two plain const char pointers
        // would be compared by address.
        if (std::string_view(location) == "MainMenuStart") Log::Info("Cache ChartBoost MM Start");
    }
}

void ShowAds::ChartBoostMMEnd() { ShowOrCache("MainMenuEnd"); }
void ShowAds::ChartBoostGLEnd() { ShowOrCache("GameLoopEnd"); }
void ShowAds::ChartBoostStatic() { ShowOrCache("Static"); }

// Follows the same show-or-cache choice as ShowOrCache, written out so that each outcome is logged
// for this location.
void ShowAds::ChartBoost() {
    Log::Info("ChartBoost MainMenuStart");
    if (Chartboost::hasInterstitial("MainMenuStart")) {
        Chartboost::showInterstitial("MainMenuStart");
        Log::Info("ChartBoost Shown MainMenuStart");
    } else {
        Log::Info("ChartBoost not available MainMenuStart");
        Chartboost::cacheInterstitial("MainMenuStart");
    }
}

void ShowAds::AdMobBanner() { AdMob::RequestBanner(); }
void ShowAds::HideAdMobBanner() { AdMob::HideBanner(); }
void ShowAds::DestroyAdMobBanner() { AdMob::DestroyBanner(); }

void ShowAds::AdMobInterstitial() {
    // Nothing is requested when no ad is ready, so the press then has no effect.
    if (AdMob::IsInterstitialReady()) AdMob::ShowInterstitial();
}

void ShowAds::ShowAppLovin() {
    // Tests the preloaded interstitial, which is a separate ad from the rewarded one tested in
    // ShowAppLovinRewarded.
    if (AppLovin::HasPreloadedInterstitial()) AppLovin::ShowInterstitial();
}

void ShowAds::ShowAppLovinBanner() { AppLovin::ShowBanner(); }
void ShowAds::HideAppLovinBanner() { AppLovin::HideBanner(); }
void ShowAds::DestroyAppLovinBanner() {}
void ShowAds::ShowVungle() {}

// Closes both sub-panels without asking which is open, so callers need not track the choice.
void ShowAds::HideSubPanels() {
    Show(simple, false);
    Show(rewarded, false);
}

void ShowAds::ShowVideoAdNetwork() {
    // The panels close before the readiness test, so they disappear even when there is no video to
    // show.
    HideSubPanels();
    if (VideoAdNetwork::IsReady(VideoAdNetwork::kDefaultPlacement)) VideoAdNetwork::Show(VideoAdNetwork::kDefaultPlacement);
}

// Opens its panel without closing the other; both can be open until an operation that calls
// HideSubPanels runs.
void ShowAds::EnableSimple() { Show(simple, true); }
void ShowAds::EnableRewarded() { Show(rewarded, true); }
void ShowAds::VungleRewarded() { HideSubPanels(); }

void ShowAds::ShowAppLovinRewarded() {
    HideSubPanels();
    // No callback is passed, unlike the video network's call: AppLovin reports an approved reward
    // as an event text, which Lovin checks and pays.
    if (AppLovin::IsIncentInterstitialReady()) AppLovin::ShowRewardedInterstitial();
}

void ShowAds::ShowVideoAdNetworkRewardedAd() {
    HideSubPanels();
    // The callback is a static function, so the result can still be handled if this panel is
    // destroyed while the video plays.
    if (VideoAdNetwork::IsReady(VideoAdNetwork::kRewardedPlacement))
        VideoAdNetwork::Show(VideoAdNetwork::kRewardedPlacement, {.resultCallback = HandleShowResult});
}

// Tries the video network first and AppLovin only when that has no rewarded video ready. If
// neither is ready nothing happens. The sub-panels are left as they are.
void ShowAds::ShowRewardedAd() {
    if (VideoAdNetwork::IsReady(VideoAdNetwork::kRewardedPlacement))
        VideoAdNetwork::Show(VideoAdNetwork::kRewardedPlacement, {.resultCallback = HandleShowResult});
    else if (AppLovin::IsIncentInterstitialReady())
        AppLovin::ShowRewardedInterstitial();
}

// Only a finished video pays. A skipped one is logged as information and a failed one as an error,
// and neither touches the reward data.
void ShowAds::HandleShowResult(ShowResult result) {
    switch (result) {
        case ShowResult::Finished:
            Log::Info("The ad was successfully shown.");
            RewardData::RewardedAdWatched();
            break;
        case ShowResult::Skipped: Log::Info("The ad was skipped before reaching the end."); break;
        case ShowResult::Failed: Log::Error("The ad failed to be shown."); break;
    }
}
