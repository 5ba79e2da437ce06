/*
 * Reacts to AppLovin's event texts by storing them and switching the global audio pause. Plain
 * events are compared whole, while a reward approval is found by substring and then split into
 * fields.
 */
#include "ads/AppLovinAdEventListener.h"

#include "ads/RewardText.h"
#include "platform/audio/AudioListener.h"
#include "platform/engine/KeyValueStore.h"
#include "platform/engine/Log.h"

using namespace rifle;

RIFLEMAN_COMPONENT(AppLovinAdEventListener);

void AppLovinAdEventListener::Describe(TypeInfo<AppLovinAdEventListener>& t) {
    t.operation("onAppLovinEventReceived", &AppLovinAdEventListener::onAppLovinEventReceived);
}

void AppLovinAdEventListener::onAppLovinEventReceived(const std::string& ev) {
    // Stored before any parsing, so unknown and malformed events are kept as well.
    Prefs().SetString("a", ev);
    if (ev.find("REWARDAPPROVEDINFO") != std::string::npos) {
        const std::vector<std::string> fields = ads::SplitAtBars(ev);
        // Fewer than two fields or a non-numeric amount ends the handling here, leaving the audio
        // pause as it was.
        if (fields.size() < 2 || !ads::IsDecimalNumber(fields[1])) {
            Log::Error("AppLovinAdEventListener: the reward text \"" + ev + "\" carries no amount");
            return;
        }
        if (fields.size() < 3) {
            Log::Error("AppLovinAdEventListener: the reward text \"" + ev + "\" carries no third field");
            return;
        }
        AudioListener::SetPause(false);
    } else if (ev == "DISPLAYEDINTER" || ev == "VIDEOBEGAN") {
        AudioListener::SetPause(true);
    } else if (ev == "HIDDENINTER" || ev == "VIDEOSTOPPED") {
        AudioListener::SetPause(false);
    }
}
