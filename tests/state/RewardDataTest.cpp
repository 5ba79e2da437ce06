// Paying a finished rewarded video, against stand-ins registered under the
// names of the components that later work builds, and crediting coins.

#include <array>
#include <climits>

#include "StateFixture.h"
#include "platform/engine/Time.h"
#include "state/GlobalConstant.h"
#include "state/RewardData.h"

using namespace rifle;

class WatchVideoStore : public Component {
public:
    std::array<int, 5> watched{};  // [n]: calls of WatchnSuccess
    void Watch1Success() { ++watched[1]; }
    void Watch2Success() { ++watched[2]; }
    void Watch3Success() { ++watched[3]; }
    void Watch4Success() { ++watched[4]; }
    static void Describe(TypeInfo<WatchVideoStore>& t) {
        t.operation("Watch1Success", &WatchVideoStore::Watch1Success)
            .operation("Watch2Success", &WatchVideoStore::Watch2Success)
            .operation("Watch3Success", &WatchVideoStore::Watch3Success)
            .operation("Watch4Success", &WatchVideoStore::Watch4Success);
    }
};
RIFLEMAN_COMPONENT(WatchVideoStore);

class GamePlay : public Component {
public:
    Ref<GameObject> recoverHealthPannel;
    Ref<GameObject> recoverGarnadePannel;
    Ref<GameObject> touchControls;
    Ref<GameObject> gameOn;
    static void Describe(TypeInfo<GamePlay>& t) {
        t.field("recoverHealthPannel", &GamePlay::recoverHealthPannel)
            .field("recoverGarnadePannel", &GamePlay::recoverGarnadePannel)
            .field("touchControls", &GamePlay::touchControls)
            .field("gameOn", &GamePlay::gameOn);
    }
};
RIFLEMAN_COMPONENT(GamePlay);

class FPSPlayer : public Component {
public:
    float hitPoints = 20;
    int heals = 0;
    bool lastWasHungerThirst = true;
    void HealPlayer(float amount, bool isHungerThirstHeal) {
        hitPoints += amount;
        ++heals;
        lastWasHungerThirst = isHungerThirstHeal;
    }
    static void Describe(TypeInfo<FPSPlayer>& t) { t.operation("HealPlayer", &FPSPlayer::HealPlayer); }
};
RIFLEMAN_COMPONENT(FPSPlayer);

namespace {

// A mission with both panels up and the game paused behind them, the offer
// screen and the player. Names are chosen so that a panel mix-up shows.
constexpr const char* kMission = R"({"name": "Mission", "objects": [
  {"name": "Controller", "components": [{"type": "GamePlay",
      "recoverHealthPannel": "/Canvas/Health", "recoverGarnadePannel": "/Canvas/Grenades",
      "touchControls": "/Canvas/Touch", "gameOn": "/Canvas/Hud"}]},
  {"name": "Canvas", "children": [
      {"name": "Health"}, {"name": "Grenades"},
      {"name": "Touch", "active": false}, {"name": "Hud", "active": false}]},
  {"name": "Offers", "components": [{"type": "WatchVideoStore"}]},
  {"name": "Player", "components": [{"type": "FPSPlayer"}]}]})";

class RewardDataTest : public StateFixture {
protected:
    void SetUp() override {
        StateFixture::SetUp();
        Time::timeScale = 0;
        GlobalConstant::numOfGarnadUsed = 0;
    }

    void LoadMission() {
        LoadScene(kMission);
        offers_ = engine().FindAny("Offers")->GetComponent<WatchVideoStore>();
        player_ = engine().FindAny("Player")->GetComponent<FPSPlayer>();
    }

    bool Active(const char* name) { return engine().FindAny(name)->activeSelf(); }

    // The mission's state after a payment, for comparing whole outcomes.
    struct Outcome {
        std::array<int, 5> watched{};
        float hitPoints = 0;
        int grenades = 0;
        bool health = true, grenadePanel = true, touch = false, hud = false;
        float timeScale = 0;
        bool operator==(const Outcome&) const = default;
        friend void PrintTo(const Outcome& o, std::ostream* os) {
            *os << "watched " << o.watched[1] << o.watched[2] << o.watched[3] << o.watched[4] << ", hp " << o.hitPoints
                << ", grenades " << o.grenades << ", panels health " << o.health << " grenades " << o.grenadePanel
                << ", touch " << o.touch << ", hud " << o.hud << ", timeScale " << o.timeScale;
        }
    };
    Outcome Now() {
        return Outcome{offers_->watched, player_->hitPoints, GlobalConstant::numOfGarnadUsed, Active("Health"),
                       Active("Grenades"), Active("Touch"), Active("Hud"), Time::timeScale};
    }
    Outcome Untouched() { return Outcome{{}, 20, 0, true, true, false, false, 0}; }

    WatchVideoStore* offers_ = nullptr;
    FPSPlayer* player_ = nullptr;
};

TEST_F(RewardDataTest, OfferKindsCountTheirVideoAndLeaveTimeAlone) {
    LoadMission();
    for (int kind = 1; kind <= 4; ++kind) {
        SCOPED_TRACE(kind);
        GlobalConstant::watchVideo = kind;
        RewardData::RewardedAdWatched();
        Outcome expected = Untouched();
        for (int k = 1; k <= kind; ++k) expected.watched[static_cast<size_t>(k)] = 1;
        EXPECT_EQ(Now(), expected);
        EXPECT_EQ(GlobalConstant::watchVideo, kind) << "the kind is not reset after paying";
    }
}

TEST_F(RewardDataTest, HealthKindHealsClosesThePanelAndResumes) {
    LoadMission();
    GlobalConstant::watchVideo = 5;
    LogCapture cap;
    RewardData::RewardedAdWatched();
    Outcome expected = Untouched();
    expected.hitPoints = 320;
    expected.health = false;
    expected.touch = true;
    expected.hud = true;
    expected.timeScale = 1;
    EXPECT_EQ(Now(), expected);
    EXPECT_EQ(player_->heals, 1);
    EXPECT_FALSE(player_->lastWasHungerThirst);
    ASSERT_EQ(cap.Lines().size(), 1u);
    EXPECT_EQ(cap.Lines()[0].text, "Reward Received");
}

TEST_F(RewardDataTest, GrenadeKindAddsThreeClosesItsPanelAndResumes) {
    LoadMission();
    GlobalConstant::watchVideo = 6;
    GlobalConstant::numOfGarnadUsed = 0;
    RewardData::RewardedAdWatched();
    RewardData::RewardedAdWatched();
    Outcome expected = Untouched();
    expected.grenades = 6;
    expected.grenadePanel = false;
    expected.touch = true;
    expected.timeScale = 1;
    EXPECT_EQ(Now(), expected);
}

TEST_F(RewardDataTest, OtherKindsOnlyLog) {
    LoadMission();
    for (int kind : {0, 7, -1}) {
        SCOPED_TRACE(kind);
        GlobalConstant::watchVideo = kind;
        LogCapture cap;
        RewardData::RewardedAdWatched();
        EXPECT_EQ(Now(), Untouched());
        ASSERT_EQ(cap.Lines().size(), 1u);
        EXPECT_EQ(cap.Lines()[0].level, LogLevel::Info);
        EXPECT_EQ(cap.Lines()[0].text, "Reward Received");
    }
}

TEST_F(RewardDataTest, AMissingComponentIsLoggedAndNothingIsPaid) {
    // The offer screen switched off counts as not loaded, like a missing one.
    LoadScene(R"({"objects": [
      {"name": "Offers", "active": false, "components": [{"type": "WatchVideoStore"}]},
      {"name": "Player", "components": [{"type": "FPSPlayer"}]}]})");
    auto* player = engine().FindAny("Player")->GetComponent<FPSPlayer>();
    auto* offers = engine().FindAny("Offers")->GetComponent<WatchVideoStore>();
    struct Case {
        int kind;
        const char* error;
    };
    for (const Case& c : {Case{2, "Reward kind 2: no WatchVideoStore is loaded"},
                          Case{5, "Reward kind 5: no GamePlay is loaded"},
                          Case{6, "Reward kind 6: no GamePlay is loaded"}}) {
        SCOPED_TRACE(c.kind);
        GlobalConstant::watchVideo = c.kind;
        LogCapture cap;
        RewardData::RewardedAdWatched();
        EXPECT_TRUE(cap.Contains(LogLevel::Info, "Reward Received"));
        EXPECT_TRUE(cap.Contains(LogLevel::Error, c.error));
        EXPECT_EQ(player->heals, 0);
        EXPECT_EQ(offers->watched, (std::array<int, 5>{}));
        EXPECT_EQ(GlobalConstant::numOfGarnadUsed, 0);
        EXPECT_EQ(Time::timeScale, 0) << "time stays paused";
    }
}

TEST_F(RewardDataTest, HealthKindWithoutAPlayerStillClosesThePanel) {
    LoadMission();
    DestroyImmediate(player_->gameObject());
    GlobalConstant::watchVideo = 5;
    LogCapture cap;
    RewardData::RewardedAdWatched();
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "Reward kind 5: no FPSPlayer is loaded"));
    EXPECT_FALSE(Active("Health"));
    EXPECT_TRUE(Active("Touch"));
    EXPECT_EQ(Time::timeScale, 1);
}

TEST_F(RewardDataTest, CoinsAdditionCreditsTheSavedBalance) {
    struct Case {
        std::optional<int> balance;
        int coins;
        int expected;
        const char* line;
    };
    const Case cases[] = {
        {1000, 250, 1250, "250 Coins Added"},
        {std::nullopt, 500, 500, "500 Coins Added"},
        {100, -30, 70, "-30 Coins Added"},
        {INT_MAX - 10, 100, INT_MAX, "100 Coins Added"},  // saturates instead of wrapping
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Prefs().DeleteAll();
        if (c.balance) Prefs().SetInt("coins", *c.balance);
        LogCapture cap;
        RewardData::CoinsAddition(c.coins);
        EXPECT_EQ(Prefs().GetInt("coins", -999), c.expected);
        ASSERT_EQ(cap.Lines().size(), 1u);
        EXPECT_EQ(cap.Lines()[0].text, c.line);
    }
}

TEST_F(RewardDataTest, TheComponentSurvivesSceneLoadsAndTheDriverReachesItsOperations) {
    GameObject* go = engine().CreateObject("RewardData");
    go->AddComponent<RewardData>();
    Ref<GameObject> holder = go;
    LoadMission();
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->scene(), &engine().dontDestroyScene());

    const TypeDesc* d = TypeRegistry::Find("RewardData");
    Prefs().SetInt("coins", 10);
    d->FindStaticOperation("CoinsAddition", 1)->call(Json::array({5}), GlobalValueContext::Get());
    EXPECT_EQ(Prefs().GetInt("coins"), 15);
    GlobalConstant::watchVideo = 3;
    d->FindStaticOperation("RewardedAdWatched", 0)->call(Json::array(), GlobalValueContext::Get());
    EXPECT_EQ(offers_->watched[3], 1);
}

}  // namespace
