/*
 * Picks and shows an interstitial ad when the component is enabled on one of four screens. The
 * main menu and selection screens follow fixed recipes. Pause and game end walk a priority list
 * instead: AdSequence turns count into a network code, AdCallMnager calls that network, and the
 * network either shows its ad and sets count back to 0 or calls NextSlot, which moves on and
 * re-enters AdSequence. The screen flags must be set before a walk starts, because Chartboost's
 * location depends on them.
 */
#include "ads/AdsCaller.h"

#include <exception>

#include "ads/AdsIds.h"
#include "platform/adnetworks/AdMob.h"
#include "platform/adnetworks/AppLovin.h"
#include "platform/adnetworks/Chartboost.h"
#include "platform/adnetworks/VideoAdNetwork.h"
#include "platform/engine/Application.h"
#include "platform/engine/KeyValueStore.h"
#include "platform/engine/Log.h"

using namespace rifle;

RIFLEMAN_COMPONENT(AdsCaller);

void AdsCaller::Describe(TypeInfo<AdsCaller>& t) {
    t.field("adLocation", &AdsCaller::adLocation)
        .field("count", &AdsCaller::count)
        .field("isMainMenuEnd", &AdsCaller::isMainMenuEnd)
        .field("isMainMenuStart", &AdsCaller::isMainMenuStart)
        .field("isGameLoopEnd", &AdsCaller::isGameLoopEnd)
        .field("isStatic", &AdsCaller::isStatic)
        .operation("AdSequence", &AdsCaller::AdSequence)
        .operation("AdCallMnager", &AdsCaller::AdCallMnager)
        .operation("ChartBoostInterstitalGameLoopEnd", &AdsCaller::ChartBoostInterstitalGameLoopEnd)
        .operation("ChartBoostInterstitalStatic", &AdsCaller::ChartBoostInterstitalStatic)
        .operation("ChartBoostInterstitalMainMenuEnd", &AdsCaller::ChartBoostInterstitalMainMenuEnd)
        .operation("ChartBoostInterstitalMainMenuStart", &AdsCaller::ChartBoostInterstitalMainMenuStart)
        .operation("AdmobInterstitail", &AdsCaller::AdmobInterstitail)
        .operation("VideoAdNetworkInterstitail", &AdsCaller::VideoAdNetworkInterstitail)
        .operation("ApplovinInterstial", &AdsCaller::ApplovinInterstial)
        .operation("VungleInterstitail", &AdsCaller::VungleInterstitail)
        .operation("ShowMainMenuAd", &AdsCaller::ShowMainMenuAd)
        .operation("ShowSelectionAd", &AdsCaller::ShowSelectionAd)
        .operation("ShowPauseAd", &AdsCaller::ShowPauseAd)
        .operation("ShowGameEndAd", &AdsCaller::ShowGameEndAd);
}

namespace {

void LogFailure(const char* where, const std::exception& e) { Log::Error(std::string(where) + ": " + e.what()); }

// AdSequence lets only 0 to 4 through, so the default case stands for slot 4.
int PrioritySlot(int slot) {
    switch (slot) {
        case 0: return AdsIds::AdPriority0;
        case 1: return AdsIds::AdPriority1;
        case 2: return AdsIds::AdPriority2;
        case 3: return AdsIds::AdPriority3;
        default: return AdsIds::AdPriority4;
    }
}

// Chartboost's steps 1 and 2 of the main-menu recipe at one location:
// true when an interstitial was shown there.
bool ChartBoostShownOrCached(const std::string& location) {
    if (AdsIds::CB_Promotion && Chartboost::hasInterstitial(location)) {
        Chartboost::showInterstitial(location);
        return true;
    }
    // Nothing is ready yet, so an ad is requested for a later visit, and false lets the caller try
    // another network now. With CB_Promotion off, Chartboost isn't called at all.
    if (AdsIds::CB_Promotion) Chartboost::cacheInterstitial(location);
    return false;
}

}  // namespace

// Writes all four flags together, so none stays set from an earlier screen. AdCallMnager reads
// only isGameLoopEnd and isStatic.
void AdsCaller::SetFlags(bool mainMenuEnd, bool mainMenuStart, bool gameLoopEnd, bool isStaticScreen) {
    isMainMenuEnd = mainMenuEnd;
    isMainMenuStart = mainMenuStart;
    isGameLoopEnd = gameLoopEnd;
    isStatic = isStaticScreen;
}

void AdsCaller::OnEnable() {
    // Offline, the whole visit is skipped: adsCount and the saved "AdsShow" stay as they were too.
    if (Application::InternetReachability() == NetworkReachability::NotReachable) return;
    const int location = static_cast<int>(adLocation);
    // adLocation is a registered field, so it may hold a number outside the enum; only 0 to 3 go
    // on.
    if (location < 0 || location > 3) return;
    switch (adLocation) {
        case AdLocation::MainMenu:
            SetFlags(true, false, false, false);
            // While adsCount is 0 the menu shows no ad. A visit to Selection or GameEnd raises it.
            if (AdsIds::adsCount >= 1) ShowMainMenuAd();
            break;
        case AdLocation::Selection:
            ++AdsIds::adsCount;
            ShowSelectionAd();
            break;
        case AdLocation::Pause:
            SetFlags(false, false, false, true);
            AdSequence();
            break;
        case AdLocation::GameEnd:
            SetFlags(false, false, true, false);
            AdSequence();
            // Set, not added to: after three selection visits adsCount goes from 3 back to 1,
            // which still lets the main menu show its ad.
            AdsIds::adsCount = 1;
            Prefs().SetInt("AdsShow", 1);
            break;
    }
}

void AdsCaller::AdSequence() {
    try {
        if (count < 0 || count > 4) return;
        AdCallMnager(PrioritySlot(count));
    } catch (const std::exception& e) {
        LogFailure("AdSequence", e);
    }
}

// Code 0 goes by the screen flags, with game-loop end tested first. If neither flag is set,
// nothing is called and the walk ends without moving to the next slot.
void AdsCaller::AdCallMnager(int code) {
    try {
        switch (code) {
            case 0:
                if (isGameLoopEnd) ChartBoostInterstitalGameLoopEnd();
                else if (isStatic) ChartBoostInterstitalStatic();
                break;
            case 1: AdmobInterstitail(); break;
            case 2: VideoAdNetworkInterstitail(); break;
            case 3: ApplovinInterstial(); break;
            default: break;  // Vungle and unknown codes end the walk here
        }
    } catch (const std::exception& e) {
        LogFailure("AdCallMnager", e);
    }
}

// The walk is a chain of nested calls that count keeps finite. If slot 0 has no ad, count becomes
// 1 and AdPriority1 is tried; at count 4 there is no further slot and the chain unwinds.
void AdsCaller::NextSlot() {
    if (count <= 3) {
        ++count;
        AdSequence();
    }
}

// Has no handler of its own: during a walk, an exception from Chartboost is caught and logged by
// AdCallMnager.
void AdsCaller::ChartBoostAt(const std::string& location) {
    // Chartboost is only asked while it is switched on, and never cached here.
    if (AdsIds::CB_Promotion && Chartboost::hasInterstitial(location)) {
        Chartboost::showInterstitial(location);
        count = 0;
    } else {
        NextSlot();
    }
}

void AdsCaller::ChartBoostInterstitalGameLoopEnd() { ChartBoostAt("GameLoopEnd"); }
void AdsCaller::ChartBoostInterstitalStatic() { ChartBoostAt("Static"); }
void AdsCaller::ChartBoostInterstitalMainMenuEnd() { ChartBoostAt("MainMenuEnd"); }
void AdsCaller::ChartBoostInterstitalMainMenuStart() { ChartBoostAt("MainMenuStart"); }

// "Not ready" and "failed" differ here and in the other network methods with a handler: a network
// that isn't ready passes the turn on, while one that throws is logged and the walk stops, with
// count left at its slot.
void AdsCaller::AdmobInterstitail() {
    try {
        if (AdMob::IsInterstitialReady()) {
            AdMob::ShowInterstitial();
            count = 0;
        } else {
            NextSlot();
        }
    } catch (const std::exception& e) {
        LogFailure("AdmobInterstitail", e);
    }
}

void AdsCaller::VideoAdNetworkInterstitail() {
    try {
        if (VideoAdNetwork::IsReady(VideoAdNetwork::kDefaultPlacement)) {
            VideoAdNetwork::Show(VideoAdNetwork::kDefaultPlacement);
            count = 0;
        } else {
            NextSlot();
        }
    } catch (const std::exception& e) {
        LogFailure("VideoAdNetworkInterstitail", e);
    }
}

void AdsCaller::ApplovinInterstial() {
    try {
        if (AppLovin::HasPreloadedInterstitial()) {
            AppLovin::ShowInterstitial();
            count = 0;
        } else {
            // Returns only once the rest of the walk has finished, so the preload below is
            // requested even if a later network has just shown its ad.
            NextSlot();
            // After the later slots, whatever they did.
            AppLovin::PreloadInterstitial();
        }
    } catch (const std::exception& e) {
        LogFailure("ApplovinInterstial", e);
    }
}

void AdsCaller::VungleInterstitail() {}

// A fixed order, Chartboost then AdMob, which neither reads nor changes count or the priorities.
void AdsCaller::ShowMainMenuAd() {
    try {
        if (ChartBoostShownOrCached("MainMenuEnd")) return;
        if (AdMob::IsInterstitialReady()) AdMob::ShowInterstitial();
    } catch (const std::exception& e) {
        LogFailure("ShowMainMenuAd", e);
    }
}

// One call either shows an ad or requests one, never both, so an ad requested here can be shown on
// a later visit at the earliest.
void AdsCaller::ShowSelectionAd() {
    try {
        if (AdMob::IsInterstitialReady()) AdMob::ShowInterstitial();
        else AdMob::RequestInterstitial();
    } catch (const std::exception& e) {
        LogFailure("ShowSelectionAd", e);
    }
}

void AdsCaller::ShowPauseAd() {
    try {
        if (AppLovin::HasPreloadedInterstitial()) {
            AppLovin::ShowInterstitial();
            return;
        }
        // Requested before the video network is tried, so AppLovin is asked to load whether or not
        // a video follows.
        AppLovin::PreloadInterstitial();
        if (VideoAdNetwork::IsReady(VideoAdNetwork::kDefaultPlacement)) VideoAdNetwork::Show(VideoAdNetwork::kDefaultPlacement);
    } catch (const std::exception& e) {
        LogFailure("ShowPauseAd", e);
    }
}

// Tries Chartboost, the video network, AppLovin and then AdMob, and stops at the first one ready.
// AppLovin is asked to preload only when the first three have nothing, so a video shown here
// leaves it unasked.
void AdsCaller::ShowGameEndAd() {
    try {
        if (ChartBoostShownOrCached("GameLoopEnd")) return;
        if (VideoAdNetwork::IsReady(VideoAdNetwork::kDefaultPlacement)) {
            VideoAdNetwork::Show(VideoAdNetwork::kDefaultPlacement);
        } else if (AppLovin::HasPreloadedInterstitial()) {
            AppLovin::ShowInterstitial();
        } else {
            AppLovin::PreloadInterstitial();
            if (AdMob::IsInterstitialReady()) AdMob::ShowInterstitial();
        }
    } catch (const std::exception& e) {
        LogFailure("ShowGameEndAd", e);
    }
}
