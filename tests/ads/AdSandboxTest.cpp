// The sandbox ad networks: outcomes on later frames only, one result per
// show, events in an SDK's order, identifiers that keep a network empty,
// and the desktop's timing and settings file.

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/adnetworks/AdMob.h"
#include "platform/adnetworks/AdSandbox.h"
#include "platform/adnetworks/AppLovin.h"
#include "platform/adnetworks/VideoAdNetwork.h"
#include "platform/engine/TypeInfo.h"

using namespace rifle;

namespace {

// An AppLovin listener that records its events and, like the menu's, asks
// for a new load at every failure.
class SandboxTestListener : public Component {
public:
    static inline std::vector<std::string> events;
    void onAppLovinEventReceived(const std::string& ev) {
        events.push_back(ev);
        if (ev == "LOADFAILED") AppLovin::LoadRewardedInterstitial();
    }
    static void Describe(TypeInfo<SandboxTestListener>& t) {
        t.operation("onAppLovinEventReceived", &SandboxTestListener::onAppLovinEventReceived);
    }
};

}  // namespace

RIFLEMAN_COMPONENT(SandboxTestListener);

namespace {

class AdSandboxTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        SandboxTestListener::events.clear();
        LoadScene(R"({"objects": [{"name": "Listener", "components": [{"type": "SandboxTestListener"}]}]})");
        AppLovin::SetSdkKey("key");
        AppLovin::InitializeSdk();
        AppLovin::SetEventListener("Listener");
    }
    std::vector<std::string>& Events() { return SandboxTestListener::events; }
};

// A failing load reports once per load delay, however the listener answers:
// the retry it asks for waits for a later frame instead of recursing.
TEST_F(AdSandboxTest, AFailedLoadReportsOnALaterFrameAndARetryWaits) {
    AppLovin::LoadRewardedInterstitial();
    EXPECT_TRUE(Events().empty());
    Frames(59);  // just under the 1 s load delay
    EXPECT_TRUE(Events().empty());
    Frames(2);
    EXPECT_EQ(Events(), std::vector<std::string>({"LOADFAILED"}));
    Frames(61);
    EXPECT_EQ(Events().size(), 2u);
}

// Interstitial and rewarded video, each finished or skipped: the texts an
// SDK sends, in its order, none inside the call that caused it.
TEST_F(AdSandboxTest, ShowsSendTheirEventsInOrderOnLaterFrames) {
    struct Case {
        bool rewarded;
        ShowResult result;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {false, ShowResult::Finished, {"DISPLAYEDINTER", "HIDDENINTER"}},
        {true, ShowResult::Finished, {"VIDEOBEGAN", "REWARDAPPROVEDINFO|10|Coins", "VIDEOSTOPPED"}},
        {true, ShowResult::Skipped, {"VIDEOBEGAN", "VIDEOSTOPPED"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.events.size());
        Events().clear();
        AdSandbox::SetFill(AppLovin::kNetwork, c.rewarded ? AppLovin::kRewarded : AppLovin::kInterstitial, true);
        if (c.rewarded) {
            ASSERT_TRUE(AppLovin::IsIncentInterstitialReady());
            AppLovin::ShowRewardedInterstitial();
        } else {
            ASSERT_TRUE(AppLovin::HasPreloadedInterstitial());
            AppLovin::ShowInterstitial();
        }
        ASSERT_NE(AdSandbox::OnScreen(), nullptr);
        EXPECT_TRUE(Events().empty());
        Frames(1);
        ASSERT_EQ(Events().size(), 1u);
        EXPECT_TRUE(AdSandbox::Finish(c.result));
        EXPECT_EQ(Events().size(), 1u);
        Frames(1);
        EXPECT_EQ(Events(), c.events);
        // The ad was taken: nothing waits until a new load.
        EXPECT_FALSE(c.rewarded ? AppLovin::IsIncentInterstitialReady() : AppLovin::HasPreloadedInterstitial());
    }
}

// One video, one result: a second finish finds nothing on screen, and a
// show of an empty placement fails on the next frame.
TEST_F(AdSandboxTest, AVideoAnswersOnceAndAnEmptyPlacementFails) {
    VideoAdNetwork::Initialize("game", false);
    AdSandbox::SetFill(VideoAdNetwork::kNetwork, VideoAdNetwork::kRewardedPlacement, true);
    std::vector<ShowResult> results;
    auto record = [&](ShowResult r) { results.push_back(r); };
    VideoAdNetwork::Show(VideoAdNetwork::kRewardedPlacement, {record});
    // A second show while one is on screen is refused.
    VideoAdNetwork::Show(VideoAdNetwork::kDefaultPlacement, {record});
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(AdSandbox::Finish(ShowResult::Finished));
    EXPECT_FALSE(AdSandbox::Finish(ShowResult::Finished));
    EXPECT_TRUE(results.empty());
    Frames(1);
    EXPECT_EQ(results, std::vector<ShowResult>({ShowResult::Failed, ShowResult::Finished}));
    Frames(120);
    EXPECT_EQ(results.size(), 2u);
    // The network loads the placement again on its own after a show.
    EXPECT_TRUE(VideoAdNetwork::IsReady(VideoAdNetwork::kRewardedPlacement));
}

// With fill on, a network without its identifier or start-up still never
// has an ad: the interstitial walk falls through it.
TEST_F(AdSandboxTest, AMissingIdentifierKeepsANetworkEmpty) {
    AdSandbox::Settings s;
    s.fillRates = {{"AdMob", 1.0}, {"VideoAdNetwork", 1.0}, {"AppLovin", 1.0}};
    AdSandbox::SetSettings(s);
    AdMob::Configure({});            // no interstitial unit
    VideoAdNetwork::Initialize("", false);
    AppLovin::SetSdkKey("");
    EXPECT_FALSE(AdMob::IsInterstitialReady());  // starts a load, which cannot fill
    AppLovin::PreloadInterstitial();
    Frames(120);
    EXPECT_FALSE(AdMob::IsInterstitialReady());
    EXPECT_FALSE(VideoAdNetwork::IsReady(VideoAdNetwork::kDefaultPlacement));
    EXPECT_FALSE(AppLovin::HasPreloadedInterstitial());
    // The same requests with identifiers fill.
    AdMob::Initialize("app");
    AdMobSettings ids;
    ids.appId = "app";
    ids.interstitialUnitId = "unit";
    AdMob::Configure(ids);
    VideoAdNetwork::Initialize("game", false);
    AppLovin::SetSdkKey("key");
    AdMob::RequestInterstitial();
    AppLovin::PreloadInterstitial();
    Frames(120);
    EXPECT_TRUE(AdMob::IsInterstitialReady());
    EXPECT_TRUE(VideoAdNetwork::IsReady(VideoAdNetwork::kDefaultPlacement));
    EXPECT_TRUE(AppLovin::HasPreloadedInterstitial());
}

// On the desktop: an interstitial closes itself after its time, a video's
// Skip shows only after the button's time and skips.
TEST_F(AdSandboxTest, DesktopTimingClosesAndSkips) {
    AdSandbox::Settings s;
    s.interstitialSeconds = 3;
    s.closeButtonAfter = 1;
    s.videoSeconds = 10;
    AdSandbox::SetSettings(s);
    std::vector<ShowResult> results;
    ASSERT_TRUE(AdSandbox::Show("AdMob", "interstitial", false, [&](ShowResult r) { results.push_back(r); }));
    AdSandbox::AdvanceScreen(2.9);
    EXPECT_NE(AdSandbox::OnScreen(), nullptr);
    AdSandbox::AdvanceScreen(0.2);
    EXPECT_EQ(AdSandbox::OnScreen(), nullptr);
    ASSERT_TRUE(AdSandbox::Show("VideoAdNetwork", "rewardedVideo", true, [&](ShowResult r) { results.push_back(r); }));
    AdSandbox::AdvanceScreen(0.5);
    EXPECT_FALSE(AdSandbox::PressButton());
    AdSandbox::AdvanceScreen(0.6);
    EXPECT_TRUE(AdSandbox::PressButton());
    AdSandbox::Pump(0);
    EXPECT_EQ(results, std::vector<ShowResult>({ShowResult::Finished, ShowResult::Skipped}));
}

TEST_F(AdSandboxTest, SettingsFileRefusesBadValuesAndKeepsTheOldOnes) {
    struct Case {
        const char* text;
        const char* error;  // "" when the file is good
    };
    const Case cases[] = {
        {R"({"loadDelay": 0.25, "fill": {"AdMob": 1, "AppLovin/rewarded": 0.5}})", ""},
        {R"({"fill": {"AdMob": 1.5}})", "fill rate of \"AdMob\""},
        {R"({"loadDelay": -1})", "\"loadDelay\" must be seconds"},
        {R"({"fill": [1]})", "\"fill\" must be an object"},
        {R"({"rewardCurrency": 5})", "sandbox.json"},
        {R"([1, 2])", "not a JSON object"},
        {R"({"loadDelay": )", "sandbox.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        WriteFile("assets/sandbox.json", c.text);
        std::string error;
        const bool ok = AdSandbox::LoadSettingsFile((content_ / "assets/sandbox.json").string(), error);
        EXPECT_EQ(ok, std::string(c.error).empty());
        if (!ok) {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
        // Only the good file's values are in force.
        EXPECT_DOUBLE_EQ(AdSandbox::GetSettings().loadDelay, 0.25);
        EXPECT_EQ(AdSandbox::GetSettings().fillRates.size(), 2u);
    }
}

}  // namespace
