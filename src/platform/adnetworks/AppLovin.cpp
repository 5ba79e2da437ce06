/*
 * Holds the SDK key, listener name and rewarded-video backend in one function-local state, and
 * forwards ready checks and shows to that backend under a fixed placement name. The backend
 * pointer is never left null, which is why the calls dereference it unchecked.
 */
#include "platform/adnetworks/AppLovin.h"

#include "platform/engine/Log.h"

namespace rifle {

namespace {

struct State {
    std::unique_ptr<RewardedVideoNetwork> backend = std::make_unique<NoVideoNetwork>("AppLovin");
    std::string sdkKey;
    std::string listener;
    bool initialized = false;
};

State& S() {
    static State s;
    return s;
}

constexpr std::string_view kRewardedPlacement = "rewardedInterstitial";

}  // namespace

void AppLovin::SetSdkKey(const std::string& key) { S().sdkKey = key; }
const std::string& AppLovin::SdkKey() { return S().sdkKey; }

void AppLovin::InitializeSdk() {
    S().initialized = true;
    Log::Info("AppLovin initialised");
}

bool AppLovin::IsInitialized() { return S().initialized; }

void AppLovin::LoadRewardedInterstitial() {}
void AppLovin::PreloadInterstitial() {}

bool AppLovin::IsIncentInterstitialReady() { return S().backend->IsReady(kRewardedPlacement); }

// No callback is passed, so a backend has to cope with an empty one.
void AppLovin::ShowRewardedInterstitial() { S().backend->Show(kRewardedPlacement, nullptr); }

void AppLovin::SetUnityAdListener(const std::string& objectName) { S().listener = objectName; }
const std::string& AppLovin::ListenerName() { return S().listener; }

void AppLovin::SetBackend(std::unique_ptr<RewardedVideoNetwork> backend) {
    // The old network is destroyed here, so a reference taken earlier from Backend() must not be
    // used afterwards.
    S().backend = backend ? std::move(backend) : std::make_unique<NoVideoNetwork>("AppLovin");
}

RewardedVideoNetwork& AppLovin::Backend() { return *S().backend; }

}  // namespace rifle
