#pragma once
// The pause menu and the mission's ads: pause and resume (time and the
// listener's volume with them), retry, back to the menu, the next mission,
// the look sensitivity taken from the pause menu's slider and saved on the
// way out, the banner at the start, and the rewarded videos for a health
// refill or grenades.

#include "platform/adnetworks/ShowResult.h"
#include "platform/engine/Component.h"

struct GamePlayFields;

class PauseAndAds {
public:
    // A video's result is dropped once owner is gone.
    PauseAndAds(rifle::Component& owner, GamePlayFields& fields) : owner_(owner), f_(fields) {}

    // The banner, shown or asked for when the mission starts.
    static void ShowBanner();
    // The slider at the saved sensitivity.
    void ShowSensitivity();
    // While paused the slider sets the sensitivity.
    void ReadSensitivity();

    void Pause();
    void Resume();
    void Retry();
    void MainMenu();
    void Next();
    // "btnWatchVideoHealth" (5) and "btnWatchVideoGranade" (6).
    void WatchVideo(int reward);
    void ShowRewardedAd();
    // A video's end: the reward it pays, if any.
    static void HandleShowResult(rifle::ShowResult result);

private:
    void CommonTail();
    rifle::Component& owner_;
    GamePlayFields& f_;
};
