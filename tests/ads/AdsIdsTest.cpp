// The ad configuration run.

#include "EngineFixture.h"
#include "ads/AdsIds.h"
#include "ads/Lovin.h"
#include "platform/adnetworks/AdMob.h"
#include "platform/adnetworks/VideoAdNetwork.h"
#include "platform/engine/Application.h"

using namespace rifle;

namespace {

class AdsIdsTest : public EngineFixture {
protected:
    // The last pass leaves reachability overridden as offline; clearing it keeps that from later
    // tests in the same process.
    void TearDown() override {
        Application::OverrideReachability({});
        EngineFixture::TearDown();
    }
};

// Every id is different, so one handed to the wrong setting shows up in the checks.
constexpr const char* kAdsScene = R"({"objects": [{"name": "Ads", "components": [{"type": "AdsIds",
    "bannerPosition": "TopRight", "bannerSize": "SmartBanner", "adAppId": "app-1",
    "adMobBanner": "banner-1", "adMobInterstitial": "inter-1", "applovinSdkKey": "key-1",
    "videoAdNetworkId": "game-1"}]}]})";

}  // namespace

// Every load overwrites whatever the settings held before (online the remote
// defaults, offline the fixed values), and hands the ids to the networks.
TEST_F(AdsIdsTest, EachLoadResetsTheSharedSettingsAndHandsOverTheIds) {
    // Offline comes second, so the id checks after the loop read what is in force after an offline
    // load.
    for (bool online : {true, false}) {
        SCOPED_TRACE(online ? "online" : "offline");
        // Captured by value, because the override outlives this pass of the loop.
        Application::OverrideReachability([online] {
            return online ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
        });
        // Each value set here differs from the one expected after the load (7 against 0, 9 against
        // 4, true against false). They are set again in each pass, or the second could succeed on
        // what the first load left.
        AdsIds::AdPriority0 = 7;
        AdsIds::AdPriority4 = 9;
        AdsIds::CB_Promotion = AdsIds::BannerView = AdsIds::AdsOn = true;
        // No frame is run afterwards, so the settings must be in place by the time the load
        // returns.
        LoadScene(kAdsScene);
        EXPECT_EQ(AdsIds::AdPriority0, 0);
        EXPECT_EQ(AdsIds::AdPriority1, 1);
        EXPECT_EQ(AdsIds::AdPriority4, 4);
        EXPECT_FALSE(AdsIds::CB_Promotion);
        EXPECT_FALSE(AdsIds::BannerView);
        EXPECT_FALSE(AdsIds::AdsOn);
    }
    EXPECT_EQ(Lovin::sdkKey, "key-1");
    EXPECT_TRUE(VideoAdNetwork::IsInitialized());
    EXPECT_EQ(VideoAdNetwork::GameId(), "game-1");
    const AdMobSettings& s = AdMob::Settings();
    EXPECT_EQ(s.appId, "app-1");
    EXPECT_EQ(s.bannerUnitId, "banner-1");
    EXPECT_EQ(s.interstitialUnitId, "inter-1");
    EXPECT_EQ(s.bannerPosition, BannerPosition::TopRight);
    EXPECT_EQ(s.bannerSize, BannerSize::SmartBanner);
}
