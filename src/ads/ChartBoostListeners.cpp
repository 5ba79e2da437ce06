/*
 * Turns Chartboost's callbacks into log lines and, for interstitials, into pausing and resuming
 * the game's audio. OnEnable and OnDisable bracket the time in which the callbacks reach this
 * object. The handlers keep no state of their own; what the interstitial ones share is the global
 * audio pause. Failure events are logged as errors and the rest as information, and no handler
 * requests or shows another ad.
 */
#include "ads/ChartBoostListeners.h"

#include "platform/audio/AudioListener.h"
#include "platform/engine/Log.h"

using namespace rifle;

RIFLEMAN_COMPONENT(ChartBoostListeners);

void ChartBoostListeners::Describe(TypeInfo<ChartBoostListeners>&) {}

// The subscription hands Chartboost a pointer to this component, so it has to be withdrawn by the
// matching call in OnDisable; a pointer left behind would outlast the object.
void ChartBoostListeners::OnEnable() { Chartboost::Subscribe(this); }
void ChartBoostListeners::OnDisable() { Chartboost::Unsubscribe(this); }

void ChartBoostListeners::didDisplayInterstitial(const std::string& location) {
    Log::Info("didDisplayInterstitial: " + location);
    // This pause is global and stays until a dismiss or close event lifts it.
    AudioListener::SetPause(true);
}

void ChartBoostListeners::didDismissInterstitial(const std::string& location) {
    Log::Info("didDismissInterstitial: " + location);
    AudioListener::SetPause(false);
}

void ChartBoostListeners::didCloseInterstitial(const std::string& location) {
    Log::Info("didCloseInterstitial: " + location);
    // Resumes just as the dismissal handler does, so the audio comes back whichever of the two
    // events arrives, and in either order.
    AudioListener::SetPause(false);
}

void ChartBoostListeners::didCompleteRewardedVideo(const std::string& location, int reward) {
    // The reward amount goes into the log line and nowhere else.
    Log::Info("didCompleteRewardedVideo: reward " + std::to_string(reward) + " at location " + location);
}

void ChartBoostListeners::didFailToRecordClick(const std::string& location, const std::string& error) {
    Log::Error("didFailToRecordClick: " + error + " at location: " + location);
}

void ChartBoostListeners::didPauseClickForConfirmation() { Log::Info("didPauseClickForConfirmation"); }

bool ChartBoostListeners::shouldDisplayInterstitial(const std::string& location) {
    Log::Info("shouldDisplayInterstitial: " + location);
    // Chartboost asks before it displays; returning false here would veto the interstitial.
    return true;
}

bool ChartBoostListeners::shouldDisplayMoreApps(const std::string& location) {
    Log::Info("shouldDisplayMoreApps: " + location);
    return true;
}

bool ChartBoostListeners::shouldDisplayRewardedVideo(const std::string& location) {
    Log::Info("shouldDisplayRewardedVideo: " + location);
    return true;
}

// From here on the handlers only log. A cached ad is not shown from its event; showing is left to
// the code that asks for an interstitial at a location.
void ChartBoostListeners::didCacheInterstitial(const std::string& location) { Log::Info("didCacheInterstitial: " + location); }

void ChartBoostListeners::didClickInterstitial(const std::string& location) { Log::Info("didClickInterstitial: " + location); }

void ChartBoostListeners::didCacheMoreApps(const std::string& location) { Log::Info("didCacheMoreApps: " + location); }

void ChartBoostListeners::didDisplayMoreApps(const std::string& location) { Log::Info("didDisplayMoreApps: " + location); }

void ChartBoostListeners::didDismissMoreApps(const std::string& location) { Log::Info("didDismissMoreApps: " + location); }

void ChartBoostListeners::didCloseMoreApps(const std::string& location) { Log::Info("didCloseMoreApps: " + location); }

void ChartBoostListeners::didClickMoreApps(const std::string& location) { Log::Info("didClickMoreApps: " + location); }

void ChartBoostListeners::didCacheRewardedVideo(const std::string& location) { Log::Info("didCacheRewardedVideo: " + location); }

// Unlike a displayed interstitial, a rewarded video leaves the audio pause alone, and so do its
// dismiss and close events below.
void ChartBoostListeners::didDisplayRewardedVideo(const std::string& location) { Log::Info("didDisplayRewardedVideo: " + location); }

void ChartBoostListeners::didDismissRewardedVideo(const std::string& location) { Log::Info("didDismissRewardedVideo: " + location); }

void ChartBoostListeners::didCloseRewardedVideo(const std::string& location) { Log::Info("didCloseRewardedVideo: " + location); }

void ChartBoostListeners::didClickRewardedVideo(const std::string& location) { Log::Info("didClickRewardedVideo: " + location); }

void ChartBoostListeners::willDisplayVideo(const std::string& location) { Log::Info("willDisplayVideo: " + location); }

void ChartBoostListeners::didCacheInPlay(const std::string& location) { Log::Info("didCacheInPlay: " + location); }

void ChartBoostListeners::didFailToLoadInterstitial(const std::string& location, const std::string& error) {
    // The error text comes before the location in the line. No new load is requested, so a failed
    // location stays empty until something else asks Chartboost to cache it.
    Log::Error("didFailToLoadInterstitial: " + error + " at location " + location);
}

void ChartBoostListeners::didFailToLoadMoreApps(const std::string& location, const std::string& error) {
    Log::Error("didFailToLoadMoreApps: " + error + " at location " + location);
}

void ChartBoostListeners::didFailToLoadRewardedVideo(const std::string& location, const std::string& error) {
    Log::Error("didFailToLoadRewardedVideo: " + error + " at location " + location);
}

void ChartBoostListeners::didFailToLoadInPlay(const std::string& location, const std::string& error) {
    Log::Error("didFailToLoadInPlay: " + error + " at location " + location);
}
