/*
 * Brings up the AppLovin SDK once and then acts on the event texts it sends back. Awake settles
 * which copy is the single instance, Start configures the SDK with the key the ad configuration
 * run stored, and later events arrive at onAppLovinEventReceived. Approved rewards are checked in
 * RewardApproved before they are paid, and the retry count limits reloads after failures.
 */
#include "ads/Lovin.h"

#include "ads/RewardText.h"
#include "platform/adnetworks/AppLovin.h"
#include "platform/audio/AudioListener.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/KeyValueStore.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "state/RewardData.h"

using namespace rifle;

RIFLEMAN_COMPONENT(Lovin);

void Lovin::Describe(TypeInfo<Lovin>& t) {
    t.staticField("sdkKey", &Lovin::sdkKey)
        .field("MenuSceneName", &Lovin::MenuSceneName)
        .field("count", &Lovin::count)
        .operation("onAppLovinEventReceived", &Lovin::onAppLovinEventReceived);
}

void Lovin::Awake() {
    if (Instance && Instance != this) {
        // The copy goes at once, not at the end of the frame, so its Start cannot initialize the
        // SDK a second time.
        DestroyImmediate(gameObject());
        return;
    }
    Instance = this;
}

void Lovin::OnDestroy() {
    // A discarded copy also passes through here; the test keeps it from clearing the surviving
    // instance.
    if (Instance == this) Instance = nullptr;
}

void Lovin::Start() {
    DontDestroyOnLoad(gameObject());
    // The key must be in place before the SDK is initialized, and the loads need an initialized
    // SDK.
    AppLovin::SetSdkKey(sdkKey);
    AppLovin::InitializeSdk();
    AppLovin::LoadRewardedInterstitial();
    AppLovin::SetEventListener(gameObject()->name);
    AppLovin::PreloadInterstitial();
}

void Lovin::onAppLovinEventReceived(const std::string& ev) {
    if (Application::InternetReachability() == NetworkReachability::NotReachable) return;
    if (SceneManager::GetActiveScene().buildIndex == MenuSceneName) count = 0;
    if (ev.find("REWARDAPPROVEDINFO") != std::string::npos) RewardApproved(ev);
    if (ev == "DISPLAYEDINTER" || ev == "VIDEOBEGAN") {
        // One interstitial is being used up, so the next is requested while it plays.
        AppLovin::PreloadInterstitial();
        AudioListener::SetVolume(0);
    }
    if (ev == "HIDDENINTER" || ev == "VIDEOSTOPPED") AudioListener::SetVolume(1);
    // With count at 99 a failure still reloads and makes it 100; the next failure does nothing. A
    // successful load does not lower the count.
    if (ev == "LOADFAILED" && count < kMaxRetries) {
        ++count;
        AppLovin::LoadRewardedInterstitial();
    }
}

void Lovin::RewardApproved(const std::string& ev) {
    Prefs().SetString("a", "rewarded ad is called");
    const std::vector<std::string> fields = ads::SplitAtBars(ev);
    if (fields.size() < 2 || !ads::IsDecimalNumber(fields[1])) {
        Log::Error("Lovin: the reward text \"" + ev + "\" carries no amount");
        return;
    }
    // Sound is restored before the third field is checked, so a text without it still unmutes but
    // pays nothing.
    AudioListener::SetVolume(1);
    if (fields.size() < 3) {
        Log::Error("Lovin: the reward text \"" + ev + "\" carries no third field");
        return;
    }
    RewardData::RewardedAdWatched();
    // The watched ad is spent, so the next rewarded one is requested.
    AppLovin::LoadRewardedInterstitial();
}
