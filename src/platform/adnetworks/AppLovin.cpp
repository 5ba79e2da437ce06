/*
 * Wraps AppLovin's rewarded video, interstitial and banner, and reports their progress as text
 * events to a scene object chosen by name. The SDK key and InitializeSdk must both come before a
 * load, or it fails. Loads and shows go through AdSandbox, whose later pumps call DeliverEvent;
 * that finds the listener by name and calls the event operation on those of its components that
 * have it.
 */
#include "platform/adnetworks/AppLovin.h"

#include "platform/adnetworks/AdSandbox.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeInfo.h"

namespace rifle {

namespace {

constexpr std::string_view kEventOperation = "onAppLovinEventReceived";

struct State {
    std::string sdkKey;
    std::string listener;
    bool initialized = false;
    bool bannerVisible = false;
};

State& S() {
    static State s;
    return s;
}

// The key, listener name and flags are static, so they are cleared here for the new engine.
class AppLovinReset : public EngineSystem {
public:
    AppLovinReset() { S() = State{}; }
};

// Evaluated when a load is requested; a key set during the load delay does not rescue that load.
bool CanLoad() { return S().initialized && !S().sdkKey.empty(); }

void SendLater(std::string text) {
    // The lambda owns the text because it runs on a later pump, after the caller's string may be
    // gone.
    AdSandbox::Later(0, [text = std::move(text)] { AppLovin::DeliverEvent(text); });
}

}  // namespace

RIFLEMAN_SYSTEM(AppLovinReset);

void AppLovin::SetSdkKey(const std::string& key) {
    AdSandbox::Note(kNetwork, "SetSdkKey", {}, key);
    S().sdkKey = key;
}

const std::string& AppLovin::SdkKey() { return S().sdkKey; }

void AppLovin::InitializeSdk() {
    AdSandbox::Note(kNetwork, "InitializeSdk");
    S().initialized = true;
    Log::Info("AppLovin initialised");
}

bool AppLovin::IsInitialized() { return S().initialized; }

void AppLovin::LoadRewardedInterstitial() {
    AdSandbox::Note(kNetwork, "LoadRewardedInterstitial", kRewarded);
    AdSandbox::Load(std::string(kNetwork), std::string(kRewarded), CanLoad(), [](bool ok) {
        // Only failure sends an event here. A caller learns of success by asking
        // IsIncentInterstitialReady.
        if (!ok) DeliverEvent("LOADFAILED");
    });
}

bool AppLovin::IsIncentInterstitialReady() {
    AdSandbox::Note(kNetwork, "IsIncentInterstitialReady", kRewarded);
    return AdSandbox::IsLoaded(kNetwork, kRewarded);
}

void AppLovin::ShowRewardedInterstitial() {
    AdSandbox::Note(kNetwork, "ShowRewardedInterstitial", kRewarded);
    if (!AdSandbox::IsLoaded(kNetwork, kRewarded)) return;
    const bool shown = AdSandbox::Show(std::string(kNetwork), std::string(kRewarded), true, [](ShowResult r) {
        if (r == ShowResult::Finished) {
            const AdSandbox::Settings& s = AdSandbox::GetSettings();
            // With the default settings the text is REWARDAPPROVEDINFO|10|Coins. It goes out
            // before VIDEOSTOPPED, so a listener knows of the reward by the time it hears that the
            // video ended. A skipped video sends only the second event.
            DeliverEvent("REWARDAPPROVEDINFO|" + s.rewardAmount + "|" + s.rewardCurrency);
        }
        DeliverEvent("VIDEOSTOPPED");
    });
    if (!shown) return;
    // A refused show returns above, so the loaded video is kept while another ad holds the screen.
    AdSandbox::TakeLoaded(kNetwork, kRewarded);
    // Queued at the start of the show, so it reaches the listener ahead of the events from the
    // video's end, even when both fall in the same pump.
    SendLater("VIDEOBEGAN");
}

void AppLovin::PreloadInterstitial() {
    AdSandbox::Note(kNetwork, "PreloadInterstitial", kInterstitial);
    // Unlike the rewarded load, this one reports both outcomes.
    AdSandbox::Load(std::string(kNetwork), std::string(kInterstitial), CanLoad(),
                    [](bool ok) { DeliverEvent(ok ? "LOADEDINTER" : "LOADFAILED"); });
}

bool AppLovin::HasPreloadedInterstitial() {
    AdSandbox::Note(kNetwork, "HasPreloadedInterstitial", kInterstitial);
    return AdSandbox::IsLoaded(kNetwork, kInterstitial);
}

void AppLovin::ShowInterstitial() {
    AdSandbox::Note(kNetwork, "ShowInterstitial", kInterstitial);
    if (!AdSandbox::IsLoaded(kNetwork, kInterstitial)) return;
    if (!AdSandbox::Show(std::string(kNetwork), std::string(kInterstitial), false,
                         [](ShowResult) { DeliverEvent("HIDDENINTER"); }))
        return;
    AdSandbox::TakeLoaded(kNetwork, kInterstitial);
    SendLater("DISPLAYEDINTER");
}

void AppLovin::ShowBanner() {
    AdSandbox::Note(kNetwork, "ShowBanner", kBanner);
    // The banner has no load step here; its visibility is just this flag.
    S().bannerVisible = true;
}

void AppLovin::HideBanner() {
    AdSandbox::Note(kNetwork, "HideBanner", kBanner);
    S().bannerVisible = false;
}

bool AppLovin::BannerVisible() { return S().bannerVisible; }

void AppLovin::SetEventListener(const std::string& objectName) {
    AdSandbox::Note(kNetwork, "SetEventListener", {}, objectName);
    S().listener = objectName;
}

const std::string& AppLovin::EventListener() { return S().listener; }

// Looks the listener up anew for each event, so the object may be created or replaced after
// SetEventListener. Returns true if at least one component had the operation.
bool AppLovin::DeliverEvent(const std::string& text) {
    AdSandbox::Note(kNetwork, "event", {}, text);
    Engine* engine = Engine::Current();
    GameObject* target = engine && !S().listener.empty() ? engine->Find(S().listener, false) : nullptr;
    int reached = 0;
    if (target) {
        // The one-element array matches the single parameter that FindOperation asks for below.
        const Json args = Json::array({text});
        // A handler may add or remove components: walk a copy.
        for (Component* c : target->GetComponents<Component>()) {
            // The copy may still hold a component that an earlier handler has destroyed, so that
            // is checked before the call.
            if (!c || c->IsDestroyed() || !c->type()) continue;
            if (const OperationInfo* op = c->type()->FindOperation(kEventOperation, 1)) {
                // Counted before the call: a handler that throws has still taken the event, and
                // the remaining components get their turn after its error is logged.
                ++reached;
                try {
                    op->call(c, args, GlobalValueContext::Get());
                } catch (const std::exception& e) {
                    Log::Error("AppLovin: " + c->TypeName() + " on '" + S().listener + "' failed on " + text + ": " + e.what());
                }
            }
        }
    }
    // Also reached when no listener name is set or no engine is running, so events sent then are
    // logged and dropped, not kept for later.
    if (reached == 0) Log::Error("AppLovin: no listener object '" + S().listener + "' took the event " + text);
    return reached > 0;
}

}  // namespace rifle
