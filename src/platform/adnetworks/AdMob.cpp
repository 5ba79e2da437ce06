/*
 * Keeps the settings and a running count of banner requests in one function-local static, built on
 * first use; requesting a banner raises the count but leaves HasBanner false.
 */
#include "platform/adnetworks/AdMob.h"

namespace rifle {

namespace {

struct State {
    AdMobSettings settings;
    int bannerRequests = 0;
};

State& S() {
    static State s;
    return s;
}

}  // namespace

void AdMob::Configure(AdMobSettings settings) { S().settings = std::move(settings); }
const AdMobSettings& AdMob::Settings() { return S().settings; }

bool AdMob::HasBanner() { return false; }
void AdMob::RequestBanner() { ++S().bannerRequests; }
int AdMob::BannerRequests() { return S().bannerRequests; }
void AdMob::ShowBanner() {}
void AdMob::HideBanner() {}

}  // namespace rifle
