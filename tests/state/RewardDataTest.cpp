// Paying a finished rewarded video, against stand-ins for the offer screen,
// the mission controller and the player that fill the reward hooks the way
// the real components do, and crediting coins.

#include <array>
#include <climits>

#include "StateFixture.h"
#include "platform/engine/Time.h"
#include "state/GlobalConstant.h"
#include "state/RewardData.h"

using namespace rifle;

class OffersStandIn : public Component {
public:
    // Indexed directly by kind, so five slots serve kinds 1 to 4 and slot 0 should stay zero. A
    // larger kind would write past the end.
    std::array<int, 5> watched{};  // [n]: calls of WatchnSuccess
    void Awake() override {
        // The hook is filled on waking, so a component on an object that starts switched off never
        // offers itself. The callback captures this, which is why OnDestroy must clear the hook:
        // otherwise it would outlive the object it points to.
        RewardData::Hooks().offers.Fill(this, {[this](int kind) { ++watched[static_cast<size_t>(kind)]; }});
    }
    void OnDestroy() override { RewardData::Hooks().offers.Clear(this); }
    static void Describe(TypeInfo<OffersStandIn>&) {}
};
RIFLEMAN_COMPONENT(OffersStandIn);

class MissionStandIn : public Component {
public:
    // These four are set from the scene text, where each holds the path of an object, such as
    // "/Canvas/Health".
    Ref<GameObject> recoverHealthPannel;
    Ref<GameObject> recoverGarnadePannel;
    Ref<GameObject> touchControls;
    Ref<GameObject> gameOn;
    void Awake() override {
        // The hook gets four functions rather than four pointers, so each reference is read when a
        // reward is paid, not when the component wakes. Their order matters: health panel, grenade
        // panel, touch controls, then the in-game display. Swapping two would still compile, as
        // all have the same shape.
        RewardData::Hooks().mission.Fill(this, {[this] { return recoverHealthPannel.get(); },
                                                [this] { return recoverGarnadePannel.get(); },
                                                [this] { return touchControls.get(); }, [this] { return gameOn.get(); }});
    }
    void OnDestroy() override { RewardData::Hooks().mission.Clear(this); }
    static void Describe(TypeInfo<MissionStandIn>& t) {
        // The names given here are the keys that kMission uses for this component, so the two must
        // be changed together.
        t.field("recoverHealthPannel", &MissionStandIn::recoverHealthPannel)
            .field("recoverGarnadePannel", &MissionStandIn::recoverGarnadePannel)
            .field("touchControls", &MissionStandIn::touchControls)
            .field("gameOn", &MissionStandIn::gameOn);
    }
};
RIFLEMAN_COMPONENT(MissionStandIn);

class PlayerStandIn : public Component {
public:
    float hitPoints = 20;
    // Kept apart from hitPoints so that one heal of the full amount can be told from several
    // smaller ones.
    int heals = 0;
    // Starts as true so that finding it false proves the heal passed false, and not merely that
    // nobody set it.
    bool lastWasHungerThirst = true;
    void Awake() override {
        RewardData::Hooks().player.Fill(this, {[this](float amount, bool isHungerThirstHeal) {
            hitPoints += amount;
            ++heals;
            lastWasHungerThirst = isHungerThirstHeal;
        }});
    }
    void OnDestroy() override { RewardData::Hooks().player.Clear(this); }
    static void Describe(TypeInfo<PlayerStandIn>&) {}
};
RIFLEMAN_COMPONENT(PlayerStandIn);

namespace {

// A mission with both panels up and the game paused behind them, the offer
// screen and the player. Names are chosen so that a panel mix-up shows.
constexpr const char* kMission = R"({"name": "Mission", "objects": [
  {"name": "Controller", "components": [{"type": "MissionStandIn",
      "recoverHealthPannel": "/Canvas/Health", "recoverGarnadePannel": "/Canvas/Grenades",
      "touchControls": "/Canvas/Touch", "gameOn": "/Canvas/Hud"}]},
  {"name": "Canvas", "children": [
      {"name": "Health"}, {"name": "Grenades"},
      {"name": "Touch", "active": false}, {"name": "Hud", "active": false}]},
  {"name": "Offers", "components": [{"type": "OffersStandIn"}]},
  {"name": "Player", "components": [{"type": "PlayerStandIn"}]}]})";

class RewardDataTest : public StateFixture {
protected:
    void SetUp() override {
        StateFixture::SetUp();
        // Every test starts paused, so a reward that resumes the game shows as a change from 0 to
        // 1. The grenade count is static and carries over between tests in one process, hence its
        // reset.
        Time::timeScale = 0;
        GlobalConstant::numOfGarnadUsed = 0;
    }

    // Must run before Now(), which reads through both pointers. They stay valid only until their
    // objects are destroyed or another scene replaces this one.
    void LoadMission() {
        LoadScene(kMission);
        offers_ = engine().FindAny("Offers")->GetComponent<OffersStandIn>();
        player_ = engine().FindAny("Player")->GetComponent<PlayerStandIn>();
    }

    // Reads the object's own switch. FindAny has to find switched-off objects too, as Touch and
    // Hud start that way.
    bool Active(const char* name) { return engine().FindAny(name)->activeSelf(); }

    // The mission's state after a payment, for comparing whole outcomes.
    struct Outcome {
        std::array<int, 5> watched{};
        float hitPoints = 0;
        int grenades = 0;
        bool health = true, grenadePanel = true, touch = false, hud = false;
        float timeScale = 0;
        // Compares every member, so a field added to Outcome is checked without further work, but
        // PrintTo must be extended by hand to show it.
        bool operator==(const Outcome&) const = default;
        // GoogleTest finds this by argument type and uses it to print a readable outcome when a
        // comparison fails.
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
    // The values follow the member order of Outcome and repeat the start state of kMission and
    // SetUp: 20 hit points, no grenades, both panels up, touch and hud off, time stopped.
    Outcome Untouched() { return Outcome{{}, 20, 0, true, true, false, false, 0}; }

    OffersStandIn* offers_ = nullptr;
    PlayerStandIn* player_ = nullptr;
};

TEST_F(RewardDataTest, OfferKindsCountTheirVideoAndLeaveTimeAlone) {
    LoadMission();
    for (int kind = 1; kind <= 4; ++kind) {
        SCOPED_TRACE(kind);
        GlobalConstant::watchVideo = kind;
        RewardData::RewardedAdWatched();
        Outcome expected = Untouched();
        // The mission is not reloaded between kinds, so the counts build up: after kind 3, slots 1
        // to 3 hold 1 and slot 4 still holds 0. A kind counted in the wrong slot breaks the
        // pattern.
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
    // Exactly one line also means that no error was logged.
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
    // Two payments of three. The second arrives with the panel already closed and still pays.
    // Unlike the health kind, this one leaves hud off, so expected.hud keeps its false.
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
        // A fresh capture for each kind keeps the count at one line; a shared one would grow with
        // every pass.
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
      {"name": "Offers", "active": false, "components": [{"type": "OffersStandIn"}]},
      {"name": "Player", "components": [{"type": "PlayerStandIn"}]}]})");
    auto* player = engine().FindAny("Player")->GetComponent<PlayerStandIn>();
    auto* offers = engine().FindAny("Offers")->GetComponent<OffersStandIn>();
    struct Case {
        int kind;
        const char* error;
    };
    // Kind 2 needs the offer screen, while 5 and 6 need the mission. For kind 5 the player is
    // present and must still not be healed, so the mission has to be checked before anything is
    // paid.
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
    // This leaves player_ dangling, so the results below are checked one by one instead of through
    // Now().
    DestroyImmediate(player_->gameObject());
    GlobalConstant::watchVideo = 5;
    LogCapture cap;
    RewardData::RewardedAdWatched();
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "Reward kind 5: no FPSPlayer is loaded"));
    EXPECT_FALSE(Active("Health"));
    EXPECT_TRUE(Active("Touch"));
    EXPECT_EQ(Time::timeScale, 1);
}

TEST_F(RewardDataTest, ATargetSwitchedOffAfterWakingCountsAsNotLoaded) {
    LoadMission();
    // The controller has already woken and filled its hook, and switching it off doesn't destroy
    // it. The hook must therefore look at whether its owner is active, not just whether it was
    // filled.
    engine().FindAny("Controller")->SetActive(false);
    GlobalConstant::watchVideo = 6;
    LogCapture cap;
    RewardData::RewardedAdWatched();
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "Reward kind 6: no GamePlay is loaded"));
    EXPECT_EQ(Now(), Untouched());

    engine().FindAny("Controller")->SetActive(true);
    // The same kind 6 now pays without a scene reload, so switching the controller off only
    // suspended the hook.
    RewardData::RewardedAdWatched();
    EXPECT_FALSE(Active("Grenades"));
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
        // Clears the previous row's balance, so the row with no balance really starts without the
        // key.
        Prefs().DeleteAll();
        if (c.balance) Prefs().SetInt("coins", *c.balance);
        LogCapture cap;
        RewardData::CoinsAddition(c.coins);
        // The fallback of -999 matches no expected balance, so a key that was never written can't
        // pass.
        EXPECT_EQ(Prefs().GetInt("coins", -999), c.expected);
        ASSERT_EQ(cap.Lines().size(), 1u);
        EXPECT_EQ(cap.Lines()[0].text, c.line);
    }
}

TEST_F(RewardDataTest, TheComponentSurvivesSceneLoadsAndTheDriverReachesItsOperations) {
    GameObject* go = engine().CreateObject("RewardData");
    go->AddComponent<RewardData>();
    // A Ref turns false once its object is destroyed, so it can be tested after the scene load
    // where the raw pointer could not.
    Ref<GameObject> holder = go;
    LoadMission();
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->scene(), &engine().dontDestroyScene());

    const TypeDesc* d = TypeRegistry::Find("RewardData");
    Prefs().SetInt("coins", 10);
    // Found by name and argument count and called without an instance: 10 saved plus 5 gives 15.
    d->FindStaticOperation("CoinsAddition", 1)->call(Json::array({5}), GlobalValueContext::Get());
    EXPECT_EQ(Prefs().GetInt("coins"), 15);
    GlobalConstant::watchVideo = 3;
    d->FindStaticOperation("RewardedAdWatched", 0)->call(Json::array(), GlobalValueContext::Get());
    EXPECT_EQ(offers_->watched[3], 1);
}

}  // namespace
