// AppLovin's two listeners, fed event texts directly: Lovin's retry bound
// outside the menu scene and its reset inside, its silence without
// reachability, and the simpler listener that pays nothing.

#include <string>

#include "EngineFixture.h"
#include "ads/AppLovinAdEventListener.h"
#include "ads/Lovin.h"
#include "platform/adnetworks/AdSandbox.h"
#include "platform/adnetworks/AppLovin.h"
#include "platform/audio/AudioListener.h"
#include "platform/engine/Application.h"
#include "platform/engine/KeyValueStore.h"
#include "state/GlobalConstant.h"

using namespace rifle;

namespace {

constexpr const char* kListenerScene =
    R"({"objects": [{"name": "Listener", "components": [{"type": "%s"}]}]})";

class AppLovinListenersTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Online(true);
        // Kind 1 pays through the offers, which are not loaded: a payment
        // shows as the error saying so.
        GlobalConstant::watchVideo = 1;
    }
    void TearDown() override {
        Application::OverrideReachability({});
        EngineFixture::TearDown();
    }
    void Online(bool on) {
        Application::OverrideReachability([on] {
            return on ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
        });
    }
    void LoadListener(const char* type, int buildIndex = -1) {
        char text[256];
        std::snprintf(text, sizeof text, kListenerScene, type);
        WriteFile("scenes/Listener.scene.json", text);
        std::string error;
        ASSERT_TRUE(engine().LoadSceneFileNow((content_ / "scenes/Listener.scene.json").string(), buildIndex, &error)) << error;
        AppLovin::SetEventListener("Listener");
    }
    int Count(const char* call) {
        int n = 0;
        for (const AdRecord& r : AdSandbox::TakeRecord()) n += r.call == call;
        return n;
    }
};

TEST_F(AppLovinListenersTest, FailedLoadsAreRetriedAHundredTimesOutsideTheMenu) {
    LoadListener("Lovin");
    AdSandbox::TakeRecord();
    for (int i = 0; i < 150; ++i) AppLovin::DeliverEvent("LOADFAILED");
    EXPECT_EQ(Count("LoadRewardedInterstitial"), 100);
    Lovin* lovin = engine().Find("Listener", false)->GetComponent<Lovin>();
    EXPECT_EQ(lovin->count, 100);
    // In the menu scene (build index 1) every event first resets the count,
    // so each failure is retried.
    lovin->gameObject()->name = "Kept";
    DontDestroyOnLoad(lovin->gameObject());
    LoadListener("AppLovinAdEventListener", 1);
    AppLovin::SetEventListener("Kept");
    AppLovin::DeliverEvent("LOADFAILED");
    AppLovin::DeliverEvent("LOADFAILED");
    EXPECT_EQ(Count("LoadRewardedInterstitial"), 2);
    EXPECT_EQ(lovin->count, 1);
}

TEST_F(AppLovinListenersTest, WithoutReachabilityLovinIgnoresEveryEvent) {
    LoadListener("Lovin");
    Online(false);
    AudioListener::SetVolume(0.5f);
    AdSandbox::TakeRecord();
    LogCapture log;
    for (const char* ev : {"REWARDAPPROVEDINFO|10|Coins", "DISPLAYEDINTER", "HIDDENINTER", "LOADFAILED"})
        AppLovin::DeliverEvent(ev);
    EXPECT_EQ(Count("LoadRewardedInterstitial") + Count("PreloadInterstitial"), 0);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.5f);
    EXPECT_FALSE(Prefs().Get("a").has_value());
    EXPECT_FALSE(log.Contains(LogLevel::Error, "Reward kind"));
}

// The simpler listener keeps every text under "a", pauses and resumes all
// game audio (never the volume), and pays nothing for an approval.
TEST_F(AppLovinListenersTest, TheSecondListenerPausesAndPaysNothing) {
    LoadListener("AppLovinAdEventListener");
    Online(false);  // it makes no reachability test
    AudioListener::SetVolume(0.5f);
    struct Step {
        const char* text;
        bool paused;
    };
    const Step steps[] = {{"DISPLAYEDINTER", true}, {"REWARDAPPROVEDINFO|10|Coins", false}, {"VIDEOBEGAN", true},
                          {"LOADFAILED", true},     {"VIDEOSTOPPED", false}};
    AdSandbox::TakeRecord();
    LogCapture log;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.text);
        AppLovin::DeliverEvent(s.text);
        EXPECT_EQ(AudioListener::pause(), s.paused);
        EXPECT_EQ(Prefs().GetString("a"), s.text);
    }
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.5f);
    EXPECT_EQ(Count("LoadRewardedInterstitial"), 0);
    EXPECT_FALSE(log.Contains(LogLevel::Error, "Reward kind"));
}

}  // namespace
