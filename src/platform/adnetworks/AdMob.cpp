/*
 * Keeps AdMob's settings and banner flags in one static state, while AdSandbox holds what is
 * loaded or on screen and runs the callbacks from a later pump. Configure and Initialize must come
 * before a request, because whether it can fill is partly fixed when it is made. A loaded
 * interstitial is taken when shown, and both its showing and its closing request another.
 */
#include "platform/adnetworks/AdMob.h"

#include "platform/adnetworks/AdSandbox.h"
#include "platform/engine/Engine.h"

namespace rifle {

namespace {

struct State {
    AdMobSettings settings;
    std::string testDevice = "SANDBOX-TEST-DEVICE";
    bool initialized = false;
    bool bannerVisible = false;
    int bannerRequests = 0;
    // A banner destroyed while its load was under way never appears.
    int bannerGeneration = 0;
};

State& S() {
    static State s;
    return s;
}

// The static state outlives an engine, so constructing this system puts the defaults back.
class AdMobReset : public EngineSystem {
public:
    AdMobReset() { S() = State{}; }
};

}  // namespace

RIFLEMAN_SYSTEM(AdMobReset);

void AdMob::Configure(AdMobSettings settings) { S().settings = std::move(settings); }
const AdMobSettings& AdMob::Settings() { return S().settings; }
void AdMob::SetTestDevice(std::string id) { S().testDevice = std::move(id); }
const std::string& AdMob::TestDevice() { return S().testDevice; }

void AdMob::Initialize(const std::string& appId) {
    AdSandbox::Note(kNetwork, "Initialize", {}, appId);
    S().initialized = true;
}

bool AdMob::IsInitialized() { return S().initialized; }

bool AdMob::IsInterstitialReady() {
    AdSandbox::Note(kNetwork, "IsInterstitialReady", kInterstitial);
    if (AdSandbox::IsLoaded(kNetwork, kInterstitial)) return true;
    // The load finishes on a later pump, so this call still answers false and the caller has to
    // ask again.
    RequestInterstitial();
    return false;
}

void AdMob::ShowInterstitial() {
    AdSandbox::Note(kNetwork, "ShowInterstitial", kInterstitial);
    if (!AdSandbox::IsLoaded(kNetwork, kInterstitial)) return;
    if (!AdSandbox::Show(std::string(kNetwork), std::string(kInterstitial), false,
                         [](ShowResult) { RequestInterstitial(); }))
        return;
    // Taken only once Show has accepted it: while another ad is on screen, the loaded one stays
    // for a later try.
    AdSandbox::TakeLoaded(kNetwork, kInterstitial);
    RequestInterstitial();
}

void AdMob::RequestInterstitial() {
    const std::string& unit = S().settings.interstitialUnitId;
    AdSandbox::Note(kNetwork, "RequestInterstitial", kInterstitial, unit + " testDevice=" + S().testDevice);
    AdSandbox::Load(std::string(kNetwork), std::string(kInterstitial), S().initialized && !unit.empty(), nullptr);
}

bool AdMob::HasBanner() { return AdSandbox::IsLoaded(kNetwork, kBanner); }
// ShowBanner can set the flag before a banner has loaded, so the flag alone does not mean one is
// visible.
bool AdMob::BannerVisible() { return HasBanner() && S().bannerVisible; }

void AdMob::RequestBanner() {
    const AdMobSettings& s = S().settings;
    ++S().bannerRequests;
    AdSandbox::Note(kNetwork, "RequestBanner", kBanner,
                    s.bannerUnitId + " " + std::string(EnumNames<BannerSize>::kNames[static_cast<int>(s.bannerSize)]) + " " +
                        EnumNames<BannerPosition>::kNames[static_cast<int>(s.bannerPosition)] + " testDevice=" + S().testDevice);
    // Remembers which banner this load belongs to. If it captures 0 and DestroyBanner then raises
    // the counter to 1, the callback sees the mismatch, discards the loaded ad and leaves the
    // banner hidden.
    const int generation = S().bannerGeneration;
    AdSandbox::Load(std::string(kNetwork), std::string(kBanner), S().initialized && !s.bannerUnitId.empty(),
                    [generation](bool ok) {
                        if (generation != S().bannerGeneration) AdSandbox::TakeLoaded(kNetwork, kBanner);
                        else if (ok) S().bannerVisible = true;
                    });
}

int AdMob::BannerRequests() { return S().bannerRequests; }

void AdMob::ShowBanner() {
    AdSandbox::Note(kNetwork, "ShowBanner", kBanner);
    S().bannerVisible = true;
}

void AdMob::HideBanner() {
    AdSandbox::Note(kNetwork, "HideBanner", kBanner);
    S().bannerVisible = false;
}

void AdMob::DestroyBanner() {
    AdSandbox::Note(kNetwork, "DestroyBanner", kBanner);
    AdSandbox::TakeLoaded(kNetwork, kBanner);
    S().bannerVisible = false;
    ++S().bannerGeneration;
}

}  // namespace rifle
