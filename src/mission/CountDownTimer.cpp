/*
 * Counts the level's time down and raises isGameOver when it passes zero, which GamePlay::Update
 * turns into the game over panel. OnEnable loads the time, Update spends it, and Split makes the
 * minutes and seconds for the label. Once time is out, isStopTime ends the work of Update.
 */
#include "mission/CountDownTimer.h"

#include <cmath>
#include <cstdio>

#include "mission/GamePlay.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "state/GlobalConstant.h"

using namespace rifle;

RIFLEMAN_COMPONENT(CountDownTimer);

void CountDownTimer::Describe(TypeInfo<CountDownTimer>& t) {
    t.field("timer", &CountDownTimer::timer)
        .field("totalTime", &CountDownTimer::totalTime)
        .field("isStopTime", &CountDownTimer::isStopTime)
        .field("gamePlay", &CountDownTimer::gamePlay);
}

void CountDownTimer::OnEnable() {
    totalTime = GlobalConstant::levelTime;
    // Split never gives -1 for time still left, so the first label is written whatever it shows.
    shownMinutes_ = shownSeconds_ = -1;
    gamePlay = GetComponent<GamePlay>();
}

void CountDownTimer::Split(float seconds, int& minutes, int& secs) {
    minutes = static_cast<int>(std::floor(seconds / 60.0f));
    // nearbyint rounds halves to the even neighbour in the default mode.
    secs = static_cast<int>(std::nearbyint(std::fmod(seconds, 60.0f)));
    // 59.7 s splits into 0 and 60, which becomes 1 and 0, shown as 01:00 rather than 00:60.
    if (secs == 60) {
        secs = 0;
        ++minutes;
    }
}

void CountDownTimer::Update() {
    if (isStopTime) return;
    totalTime -= Time::deltaTime;
    if (totalTime < 0) {
        GlobalConstant::isGameOver = true;
        isStopTime = true;
        return;
    }
    if (GlobalConstant::isSuccess) return;
    int minutes = 0;
    int secs = 0;
    Split(totalTime, minutes, secs);
    // The label changes once a second; only then is it written.
    if (minutes == shownMinutes_ && secs == shownSeconds_) return;
    shownMinutes_ = minutes;
    shownSeconds_ = secs;
    if (Text* label = timer.get()) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%02d:%02d", minutes, secs);
        label->text.assign(buf);
    }
}
