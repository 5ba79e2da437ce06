/*
 * Keeps a single wrapper alive across scenes through the static Instance, and initialises AdMob
 * before the first request, which could not fill otherwise.
 */
#include "platform/adnetworks/AdMobWrapper.h"

#include "platform/adnetworks/AdMob.h"
#include "platform/engine/GameObject.h"

namespace rifle {

RIFLEMAN_COMPONENT(AdMobWrapper);

void AdMobWrapper::Describe(TypeInfo<AdMobWrapper>&) {}

void AdMobWrapper::Awake() {
    if (Instance && Instance != this) {
        DestroyImmediate(gameObject());
        return;
    }
    Instance = this;
    DontDestroyOnLoad(gameObject());
}

void AdMobWrapper::Start() {
    const std::string& appId = AdMob::Settings().appId;
    if (!appId.empty()) AdMob::Initialize(appId);
    AdMob::RequestInterstitial();
}

void AdMobWrapper::OnDestroy() {
    // A duplicate removed in Awake never became Instance, so its destruction must not clear the
    // survivor's pointer.
    if (Instance == this) Instance = nullptr;
}

}  // namespace rifle
