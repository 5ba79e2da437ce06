#pragma once
// The mission's time limit on the HUD. Takes the level's limit each time it
// becomes active, so it must be switched on once per mission after the level
// set-up has run, on an object that pause and the panels never hide (the
// mission controller's own object); running out of time loses the mission.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeInfo.h"
#include "platform/ui/Text.h"

class GamePlay;

class CountDownTimer : public rifle::Component {
public:
    rifle::Ref<rifle::Text> timer;

    float totalTime = 120.0f;  // seconds left
    bool isStopTime = false;   // the time ran out
    rifle::Ref<GamePlay> gamePlay;  // the mission controller beside it

    void OnEnable() override;
    void Update() override;

    // "MM:SS" for a time left: whole minutes, and the rest rounded to the
    // nearest second (halves to even), 60 carried into the minutes.
    static void Split(float seconds, int& minutes, int& secs);

    static void Describe(rifle::TypeInfo<CountDownTimer>& t);

private:
    int shownMinutes_ = -1;
    int shownSeconds_ = -1;
};
