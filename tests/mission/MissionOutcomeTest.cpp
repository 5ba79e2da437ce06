// How a mission ends: the near-death offer once a mission and the grenade
// offer each time, both stopping time until declined; the pay saved once
// as the success panel comes up, the chapter's next level unlocked only
// from its furthest level, and nothing paid after game over.

#include <memory>
#include <string>
#include <vector>

#include "hud/HudFixture.h"
#include "mission/GamePlayFields.h"
#include "mission/MissionOutcome.h"
#include "mission/MoneyCounterAdd.h"
#include "platform/engine/KeyValueStore.h"
#include "platform/engine/Log.h"
#include "platform/engine/TimeScale.h"
#include "state/Coins.h"
#include "state/GlobalConstant.h"
#include "state/SavedData.h"

using namespace rifle;
using G = GlobalConstant;

// Drives MissionOutcome through the flags and counters in GlobalConstant and looks at what it does
// to panels, time, coins and saved levels. LoadPanels loads the scene, fills the fields, builds
// the outcome and calls its Start, so it must run before anything else in a test. After that a
// test raises a flag and calls OfferPanels, with NotNow to decline, or calls GameSuccessPannel for
// the win. Calling LoadPanels again replaces the outcome, which stands for a new mission.
class MissionOutcomeTest : public HudFixture {
protected:
    // Passing false leaves moneyCounterAdd unset, for the case where the pay has no counter to
    // show it.
    void LoadPanels(bool withCounter = true) {
        LoadScene(R"({"objects": [{"name": "Host", "components": [{"type": "AudioSource"}]}, {"name": "Touch"}, {"name": "GameOn"}, {"name": "GameOver", "active": false},
            {"name": "Success", "active": false}, {"name": "Health", "active": false}, {"name": "Grenade", "active": false},
            {"name": "PlayerUI"}, {"name": "Markers"}, {"name": "C4Ready"}, {"name": "C4Activate"}, {"name": "BackToGun"},
            {"name": "Counter", "active": false, "components": [{"type": "MoneyCounterAdd"}]}]})");
        auto obj = [&](const char* n) { return Ref<GameObject>(engine().FindAny(n)); };
        f.touchControls = obj("Touch");
        f.gameOn = obj("GameOn");
        f.gameOver = obj("GameOver");
        f.gameSuccess = obj("Success");
        f.recoverHealthPannel = obj("Health");
        f.recoverGarnadePannel = obj("Grenade");
        f.playerUI = obj("PlayerUI");
        f.navigationMarkers = obj("Markers");
        if (withCounter) f.moneyCounterAdd = engine().FindAny("Counter")->GetComponent<MoneyCounterAdd>();
        outcome = std::make_unique<MissionOutcome>(*engine().FindAny("Host")->GetComponent<AudioSource>(), f);
        outcome->Start();
    }
    bool Shown(const char* name) { return engine().FindAny(name)->activeSelf(); }

    std::unique_ptr<MissionOutcome> outcome;
    GamePlayFields f;
};

TEST_F(MissionOutcomeTest, TheNearDeathOfferComesOnceAMissionAndTheGrenadeOfferEachTime) {
    LoadPanels();
    G::isNearToDie = true;
    outcome->OfferPanels();
    EXPECT_TRUE(Shown("Health"));
    EXPECT_FALSE(Shown("Touch"));
    EXPECT_EQ(Time::timeScale, 0);
    EXPECT_STREQ(TimeScale::reason(), "near-death panel");
    // The same call declines either offer: it hides the panel that is up, brings the touch
    // controls back and lets time run.
    outcome->NotNow();
    EXPECT_FALSE(Shown("Health"));
    EXPECT_TRUE(Shown("Touch"));
    EXPECT_EQ(Time::timeScale, 1);

    G::isNearToDie = true;
    outcome->OfferPanels();
    EXPECT_FALSE(Shown("Health"));
    EXPECT_TRUE(G::isNearToDie);  // left set, and ignored
    EXPECT_EQ(Time::timeScale, 1);

    // Unlike the near-death flag, this one is cleared by the offer itself, so it has to be raised
    // again for the second round.
    for (int i = 0; i < 2; ++i) {
        G::isGarnadeFinished = true;
        outcome->OfferPanels();
        EXPECT_FALSE(G::isGarnadeFinished);
        EXPECT_TRUE(Shown("Grenade"));
        EXPECT_STREQ(TimeScale::reason(), "grenade panel");
        outcome->NotNow();
        EXPECT_FALSE(Shown("Grenade"));
    }
}

TEST_F(MissionOutcomeTest, SuccessPaysOnceAndUnlocksOnlyFromTheFurthestLevel) {
    struct Case {
        // The next level opens only when the selected level equals the saved one: 2 with 2 saved
        // gives 3, while 1 with 3 saved stays at 3.
        int chapter, selected, unlocked;
        int unlockedAfter;
    } cases[] = {
        {0, 2, 2, 3},  // the furthest level won: the next opens
        {1, 1, 3, 3},  // an earlier level won again: nothing opens
        {2, 0, 0, 1},
    };
    for (const Case& c : cases) {
        // A fresh outcome for each case, since one that has already paid would pay nothing here.
        LoadPanels();
        // Set back each time, or the pay of the case before would be carried into this balance.
        Coins::Set(100);
        const char* key = SavedData::UnlockKey(c.chapter);
        Prefs().SetInt(key, c.unlocked);
        G::currentChapterPlay = c.chapter;
        G::selectedlevel = c.selected;
        G::isGameOver = false;
        G::totalKill = 3;
        outcome->GameSuccessPannel();
        outcome->GameSuccessPannel();  // a second call pays nothing more
        EXPECT_EQ(Coins::Balance(), 100 + 3 * MissionOutcome::kRewardPerKill) << c.chapter;
        // The default of -1 keeps a missing key from passing for a saved level.
        EXPECT_EQ(Prefs().GetInt(key, -1), c.unlockedAfter) << c.chapter;
        // Each call adds the reward and the balance after it: 3 kills at 600 make 1800, and 100 +
        // 1800 = 1900. The second call adds the same pair again although the balance no longer
        // moves.
        EXPECT_EQ(f.moneyCounterAdd->addCointList, (std::vector<int>{1800, 1900, 1800, 1900})) << c.chapter;
        EXPECT_TRUE(Shown("Success"));
        EXPECT_FALSE(Shown("PlayerUI"));
        EXPECT_TRUE(G::isSuccess);
    }
}

TEST_F(MissionOutcomeTest, NothingIsPaidAfterGameOverAndAMissingCounterStillSavesThePay) {
    LoadPanels(false);
    Coins::Set(0);
    G::totalKill = 2;
    G::isGameOver = true;
    // Stopped beforehand, so the 1 read below has to come from the call.
    Time::timeScale = 0;
    outcome->GameSuccessPannel();
    EXPECT_EQ(Time::timeScale, 1);  // time runs again either way
    EXPECT_EQ(Coins::Balance(), 0);
    EXPECT_FALSE(Shown("Success"));

    // The outcome is the same one that was just refused, so this also shows that a call after game
    // over does not use up the single payment.
    G::isGameOver = false;
    LogCapture log;
    outcome->GameSuccessPannel();
    // Two kills at 600 give the 1200 coins named in the log message, saved even though no counter
    // is there to show them.
    EXPECT_EQ(Coins::Balance(), 2 * MissionOutcome::kRewardPerKill);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "moneyCounterAdd is not set; the reward of 1200 coins is saved but not counted"));
}
