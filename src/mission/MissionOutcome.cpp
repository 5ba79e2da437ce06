/*
 * Takes a mission from its start to one of two endings, driven by global counters and flags and by
 * the shared fields. OfferPanels turns a raised flag into a panel and stops time until NotNow runs
 * it again. Decide schedules an ending on the owner, and the isRun and isRunSuccess latches keep
 * repeated calls from scheduling it twice. GameSuccessPannel pays, unlocks and feeds the counter
 * before it raises isSuccess, which LevelResults waits for.
 */
#include "mission/MissionOutcome.h"

#include <cstdint>
#include <string>

#include "mission/GamePlayFields.h"
#include "mission/MissionScreen.h"
#include "mission/MoneyCounterAdd.h"
#include "platform/engine/KeyValueStore.h"
#include "platform/engine/Log.h"
#include "platform/engine/TimeScale.h"
#include "state/Coins.h"
#include "state/GlobalConstant.h"
#include "state/SavedData.h"

using namespace rifle;
using G = GlobalConstant;

void MissionOutcome::Start() {
    f_.isRun = false;
    f_.recoverhealthCount = 0;
    MissionScreen::Show(f_.gameOn, true);
    // The flag is global and outlives a mission; left raised, it would open the offer at once.
    G::isNearToDie = false;
    MissionScreen::Show(f_.recoverHealthPannel, false);
    MissionScreen::Show(f_.recoverGarnadePannel, false);
}

void MissionOutcome::OfferPanels() {
    // Near death, offered once per mission.
    if (G::isNearToDie && f_.recoverhealthCount == 0) {
        f_.recoverhealthCount = 1;
        G::isNearToDie = false;
        MissionScreen::Show(f_.recoverHealthPannel, true);
        MissionScreen::Show(f_.touchControls, false);
        TimeScale::Set("near-death panel", 0.0f);
    }
    if (G::isGarnadeFinished) {
        // Lowering the flag opens the panel once per raising, so unlike the near-death offer this
        // one can come back in the same mission.
        G::isGarnadeFinished = false;
        MissionScreen::Show(f_.recoverGarnadePannel, true);
        MissionScreen::Show(f_.touchControls, false);
        TimeScale::Set("grenade panel", 0.0f);
    }
}

void MissionOutcome::Decide() {
    // Game over is tested first, so a player who dies as the last target falls has lost.
    if (G::isGameOver && !f_.isRun) {
        f_.isRun = true;
        MissionScreen::Show(f_.touchControls, false);
        owner_.Invoke("GameOverPannel", 2.0f);
    } else if (!G::isGameOver && G::totalKill >= G::targetKill && G::totalc4exploded >= G::targetc4exploded &&
               !f_.isRunSuccess) {
        // This also stops the clock and the hit count in LevelResults, three seconds before the
        // panel.
        f_.isRunSuccess = true;
        owner_.Invoke("GameSuccessPannel", 3.0f);
    }
}

void MissionOutcome::NotNow() {
    MissionScreen::Show(f_.touchControls, true);
    MissionScreen::Show(f_.recoverHealthPannel, false);
    MissionScreen::Show(f_.recoverGarnadePannel, false);
    TimeScale::Set("not now", 1.0f);
    G::isPause = false;
}

void MissionOutcome::GameOverPannel() {
    MissionScreen::SetMusicVolume(f_.soundmanager, 0.0f);
    MissionScreen::Show(f_.gameOver, true);
    MissionScreen::Show(f_.playerUI, false);
    MissionScreen::Show(f_.gameOn, false);
    MissionScreen::Show(f_.c4ReadyBtn, false);
    MissionScreen::Show(f_.c4ActivationBtn, false);
    MissionScreen::Show(f_.btnChangeToGunControll, false);
    // Here the flag means that the mission is closed, not won: it keeps Decide from scheduling a
    // success afterwards.
    f_.isRunSuccess = true;
    MissionScreen::Show(f_.navigationMarkers, false);
    MissionScreen::Show(f_.touchControls, false);
}

void MissionOutcome::GameSuccessPannel() {
    TimeScale::Set("mission won", 1.0f);
    // A death during the delay after the win cancels it: nothing is paid or unlocked.
    if (G::isGameOver) return;
    // 12 kills at 600 each make 7200.
    G::rewardCount = G::totalKill * kRewardPerKill;
    // The whole reward is saved here, once, as the panel comes up: a run
    // quit during the count-up keeps its pay, and a second call pays
    // nothing more. The counter only shows the balance saved. The pay and
    // the unlock go to the disk together, in one sync.
    KeyValueStore::Batch together(Prefs());
    const int balance = rewardPaid_ ? Coins::Balance() : Coins::Add(G::rewardCount);
    rewardPaid_ = true;
    if (const char* key = SavedData::UnlockKey(G::currentChapterPlay)) {
        f_.unlocklevel = Prefs().GetInt(key, 0);
        if (G::currentChapterPlay == 0) {
            Log::Info("Level Complete " + std::to_string(f_.unlocklevel));
            Log::Info("Level Complete " + std::to_string(G::selectedlevel));
        }
        // Only the newest open level unlocks another: with 4 saved, winning level 4 stores 5,
        // while replaying level 2 changes nothing. Widening before the addition keeps the largest
        // int from overflowing.
        if (f_.unlocklevel == G::selectedlevel) SavedData::SetInt(key, std::int64_t{f_.unlocklevel} + 1);
    }
    MissionScreen::Show(f_.recoverHealthPannel, false);
    MissionScreen::Show(f_.gameSuccess, true);
    if (MoneyCounterAdd* counter = f_.moneyCounterAdd.get()) {
        // The order matters, as the counter pairs values with labels by index: the reward first,
        // then the balance. The counter reads the list 1.5 s after it is enabled, so filling it
        // once the panel is up is soon enough.
        counter->addCointList.push_back(G::rewardCount);
        counter->addCointList.push_back(balance);
    } else {
        Log::Error("GamePlay: moneyCounterAdd is not set; the reward of " + std::to_string(G::rewardCount) +
                   " coins is saved but not counted");
    }
    G::isSuccess = true;
    MissionScreen::Show(f_.playerUI, false);
    MissionScreen::Show(f_.gameOn, false);
    MissionScreen::Show(f_.touchControls, false);
    MissionScreen::SetMusicVolume(f_.soundmanager, 0.0f);
}
