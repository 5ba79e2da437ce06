/*
 * Keeps one process-wide list of listener pointers and turns the sandbox's load and show results
 * into calls on them. A show first asks the listeners, then starts the ad, uses up the cached copy
 * and queues the displayed event; dismissed and closed follow from the show's result callback. The
 * list does not own its listeners, so one must unsubscribe before it is destroyed.
 */
#include "platform/adnetworks/Chartboost.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/adnetworks/AdSandbox.h"

namespace rifle {

namespace {

std::vector<ChartboostListener*>& Listeners() {
    static std::vector<ChartboostListener*> l;
    return l;
}

// Calls every listener subscribed now and still subscribed when its turn
// comes (a handler may unsubscribe another).
void Each(const std::function<void(ChartboostListener&)>& fn) {
    // A copy, because a handler may subscribe or unsubscribe and so change the live vector under
    // the loop. A listener added during the pass first hears the next event.
    const std::vector<ChartboostListener*> now = Listeners();
    for (ChartboostListener* l : now)
        if (Chartboost::IsSubscribed(l)) fn(*l);
}

void Send(std::function<void(ChartboostListener&)> fn) {
    // The listener list is read when the queued call runs, so one that unsubscribes in the
    // meantime is not called.
    AdSandbox::Later(0, [fn = std::move(fn)] { Each(fn); });
}

}  // namespace

bool Chartboost::hasInterstitial(const std::string& location) {
    AdSandbox::Note(kNetwork, "hasInterstitial", location);
    return AdSandbox::IsLoaded(kNetwork, location);
}

void Chartboost::showInterstitial(const std::string& location) {
    AdSandbox::Note(kNetwork, "showInterstitial", location);
    if (!AdSandbox::IsLoaded(kNetwork, location)) {
        Send([location](ChartboostListener& l) { l.didFailToLoadInterstitial(location, "No ad cached"); });
        return;
    }
    bool allowed = true;
    // The call stands left of && so that a refusal does not keep the remaining listeners from
    // being asked. With no listeners the show is allowed.
    Each([&](ChartboostListener& l) { allowed = l.shouldDisplayInterstitial(location) && allowed; });
    // A refusal ends quietly: no event is sent and the ad stays loaded for another try.
    if (!allowed) return;
    if (!AdSandbox::Show(std::string(kNetwork), location, false, [location](ShowResult) {
            Each([&](ChartboostListener& l) { l.didDismissInterstitial(location); });
            // A second pass, so every listener has heard of the dismissal before the first one
            // hears of the close.
            Each([&](ChartboostListener& l) { l.didCloseInterstitial(location); });
        })) {
        Send([location](ChartboostListener& l) { l.didFailToLoadInterstitial(location, "Another ad is on screen"); });
        return;
    }
    // Used up only once the sandbox has accepted the show; a show turned down above keeps its ad.
    AdSandbox::TakeLoaded(kNetwork, location);
    Send([location](ChartboostListener& l) { l.didDisplayInterstitial(location); });
}

void Chartboost::cacheInterstitial(const std::string& location) {
    AdSandbox::Note(kNetwork, "cacheInterstitial", location);
    AdSandbox::Load(std::string(kNetwork), location, true, [location](bool ok) {
        if (ok) Each([&](ChartboostListener& l) { l.didCacheInterstitial(location); });
        else Each([&](ChartboostListener& l) { l.didFailToLoadInterstitial(location, "No ad found"); });
    });
}

void Chartboost::Subscribe(ChartboostListener* listener) {
    // Null and duplicates are ignored, so a listener gets each event once.
    if (listener && !IsSubscribed(listener)) Listeners().push_back(listener);
}

void Chartboost::Unsubscribe(ChartboostListener* listener) { std::erase(Listeners(), listener); }

bool Chartboost::IsSubscribed(const ChartboostListener* listener) {
    return std::find(Listeners().begin(), Listeners().end(), listener) != Listeners().end();
}

}  // namespace rifle
