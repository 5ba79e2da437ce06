#pragma once
// The mission controller's scene fields and state (GamePlay registers
// every one under its own name), held apart so that each of its duties
// works on them without the component: HealthKitUse, PauseAndAds,
// MissionOutcome, HudCounters and C4Planting.

#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Template.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

class MoneyCounterAdd;
class SoundManager;
namespace rifle {
class FPSPlayer;
class InputControl;
class PlayerWeapons;
}  // namespace rifle

struct GamePlayFields {
    // Screen objects.
    rifle::Ref<rifle::GameObject> touchControls;
    rifle::Ref<rifle::GameObject> crossHair;
    rifle::Ref<rifle::GameObject> gameOn;
    rifle::Ref<rifle::GameObject> pauseMenu;
    rifle::Ref<rifle::GameObject> gameOver;
    rifle::Ref<rifle::GameObject> gameSuccess;
    rifle::Ref<rifle::GameObject> recoverHealthPannel;
    rifle::Ref<rifle::GameObject> recoverGarnadePannel;
    rifle::Ref<rifle::GameObject> playerUI;
    rifle::Ref<rifle::GameObject> navigationMarkers;
    rifle::Ref<rifle::GameObject> coinsAddedSplash;
    rifle::Ref<rifle::Text> garnadText;
    rifle::Ref<rifle::Text> totalKillText;
    rifle::Ref<rifle::Text> targetKillText;
    rifle::Ref<rifle::Text> totalC4Text;
    rifle::Ref<rifle::Text> targetC4Text;
    rifle::Ref<rifle::Text> timerText;
    rifle::Ref<rifle::GameObject> TimerObj;
    rifle::Ref<rifle::GameObject> c4ReadyBtn;
    rifle::Ref<rifle::GameObject> c4ActivationBtn;
    rifle::Ref<rifle::GameObject> btnChangeToGunControll;
    rifle::Ref<rifle::Text> HealthkitCountText;
    rifle::Ref<rifle::Slider> senstivity;
    int HealthKit = 1;
    rifle::AudioClipRef typeSoundClip;
    rifle::Ref<rifle::AudioSource> audioSourceType;
    rifle::Ref<rifle::Animator> anim;
    rifle::Template C4Model;
    std::vector<rifle::Ref<rifle::GameObject>> C4PointList;
    std::vector<rifle::Ref<rifle::GameObject>> Walls;
    rifle::Ref<rifle::FPSPlayer> fPSPlayer;
    rifle::Ref<SoundManager> soundmanager;
    rifle::Ref<MoneyCounterAdd> moneyCounterAdd;
    // The game's own store page: the details-page address, then the package
    // identifier as its id value (the app's own identifier when empty).
    std::string rateUsPageAddress = "market://details?id=";
    std::string rateUsPackage;

    // Controller state.
    int recoverhealthCount = 0;
    bool isRun = false;
    bool isRunSuccess = false;
    bool isClickOnC4 = false;
    bool isStarttext = false;
    bool isExploded = false;
    bool soundWarStart = false;
    int unlocklevel = 0;
    std::string story;  // the planting briefing, from the level's table
    int coins = 0;
    rifle::Ref<rifle::PlayerWeapons> playerWeapons;  // found when the mission starts
    rifle::Ref<rifle::InputControl> input;           // found when the mission starts
};
