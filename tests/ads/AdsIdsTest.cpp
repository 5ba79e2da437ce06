// The ad configuration run and the networks' stand-ins.

#include "EngineFixture.h"
#include "ads/AdsIds.h"
#include "platform/adnetworks/AdMob.h"
#include "platform/adnetworks/AppLovin.h"
#include "platform/adnetworks/VideoAdNetwork.h"
#include "platform/engine/Application.h"

using namespace rifle;

namespace {

class AdsIdsTest : public EngineFixture {
protected:
    void TearDown() override {
        Application::OverrideReachability({});
        EngineFixture::TearDown();
    }
};

constexpr const char* kAdsScene = R"({"objects": [{"name": "Ads", "components": [{"type": "AdsIds",
    "bannerPosition": "TopRight", "bannerSize": "SmartBanner", "adAppId": "app-1",
    "adMobBanner": "banner-1", "adMobInterstitial": "inter-1", "applovinSdkKey": "key-1",
    "videoAdNetworkId": "game-1"}]}]})";

}  // namespace

// Every load overwrites whatever the settings held before (online the remote
// defaults, offline the fixed values), and hands the ids to the networks.
TEST_F(AdsIdsTest, EachLoadResetsTheSharedSettingsAndHandsOverTheIds) {
    for (bool online : {true, false}) {
        SCOPED_TRACE(online ? "online" : "offline");
        Application::OverrideReachability([online] {
            return online ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
        });
        AdsIds::AdPriority0 = 7;
        AdsIds::AdPriority4 = 9;
        AdsIds::CB_Promotion = AdsIds::BannerView = AdsIds::AdsOn = true;
        LoadScene(kAdsScene);
        EXPECT_EQ(AdsIds::AdPriority0, 0);
        EXPECT_EQ(AdsIds::AdPriority1, 1);
        EXPECT_EQ(AdsIds::AdPriority4, 4);
        EXPECT_FALSE(AdsIds::CB_Promotion);
        EXPECT_FALSE(AdsIds::BannerView);
        EXPECT_FALSE(AdsIds::AdsOn);
    }
    EXPECT_EQ(AppLovin::SdkKey(), "key-1");
    EXPECT_TRUE(VideoAdNetwork::IsInitialized());
    EXPECT_EQ(VideoAdNetwork::GameId(), "game-1");
    const AdMobSettings& s = AdMob::Settings();
    EXPECT_EQ(s.appId, "app-1");
    EXPECT_EQ(s.bannerUnitId, "banner-1");
    EXPECT_EQ(s.interstitialUnitId, "inter-1");
    EXPECT_EQ(s.bannerPosition, BannerPosition::TopRight);
    EXPECT_EQ(s.bannerSize, BannerSize::SmartBanner);
}

// Until a sandbox network backs them, nothing is ready; a show asked for
// anyway still answers its callback, with a failure, so no caller waits.
TEST_F(AdsIdsTest, StandInNetworksHaveNoVideoAndFailAShow) {
    EXPECT_FALSE(VideoAdNetwork::IsReady("rewardedVideo"));
    EXPECT_FALSE(AppLovin::IsIncentInterstitialReady());
    EXPECT_FALSE(AdMob::HasBanner());
    int calls = 0;
    ShowResult got = ShowResult::Finished;
    VideoAdNetwork::Show("rewardedVideo", {[&](ShowResult r) { ++calls; got = r; }});
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(got, ShowResult::Failed);
    AppLovin::ShowRewardedInterstitial();  // no callback to call; must not crash
}
