#pragma once
// How a mission ends, and the panels that stop it on the way: the
// near-death offer (once a mission) and the grenades-finished offer, each
// stopping time; game over (its panel 2 s later) and success (3 s after
// every target is met: the pay saved once, the chapter's next level
// unlocked, the reward handed to the panel's counter).

#include "platform/engine/Component.h"

struct GamePlayFields;

class MissionOutcome {
public:
    // owner calls "GameOverPannel" and "GameSuccessPannel" by name.
    MissionOutcome(rifle::Component& owner, GamePlayFields& fields) : owner_(owner), f_(fields) {}

    static constexpr int kRewardPerKill = 600;

    // The mission starts: no panel up, no ending scheduled.
    void Start();
    // The near-death and grenades-finished panels.
    void OfferPanels();
    // Game over or success scheduled, once each.
    void Decide();
    // "btnNotNow": both offers declined, time runs again.
    void NotNow();
    void GameOverPannel();
    void GameSuccessPannel();

private:
    rifle::Component& owner_;
    GamePlayFields& f_;
    bool rewardPaid_ = false;  // the mission's pay has been saved
};
