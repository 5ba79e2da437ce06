#pragma once
// The mission controller. When the mission starts it resets the shared
// mission state; every frame it spends health kits, raises the near-death
// and grenades-finished panels, keeps the HUD counters current, counts down
// a planted C4 charge and blows it up, and decides success (3 s after the
// kill target is met) and failure (2 s after game over). It owns the
// mission's buttons, requests rewarded videos for a health refill or
// grenades, advances the chapter's unlock counter on a win and hands the
// reward to the success panel's counter.

#include <string>
#include <vector>

#include "platform/adnetworks/ShowResult.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Template.h"
#include "platform/engine/TypeInfo.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

class MoneyCounterAdd;
class SoundManager;
namespace rifle {
class FPSPlayer;
class InputControl;
class PlayerWeapons;
}  // namespace rifle

class GamePlay : public rifle::Component {
public:
    static inline GamePlay* Instance = nullptr;
    static inline bool healthUse = false;  // one health-kit press spends one kit

    static constexpr int kRewardPerKill = 600;
    static constexpr int kCoinsPerChest = 1000;
    static constexpr float kHealthKitHeal = 300.0f;
    static constexpr float kC4FuseSeconds = 15.0f;
    static constexpr float kTypeStepSeconds = 0.3f;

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

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void BtnClick(const std::string& name);
    void C4buttonDown();
    void C4buttonUp();
    void BtnAutoShoot();
    void RateUs();
    void AnimEventCoinsSplash();
    void ShowRewardedAd();
    void HandleShowResult(rifle::ShowResult result);
    void GameOverPannel();
    void GameSuccessPannel();
    rifle::Routine PlayText();

    static void Describe(rifle::TypeInfo<GamePlay>& t);

private:
    // Buttons.
    void Pause();
    void Resume();
    void Retry();
    void MainMenu();
    void Next();
    void C4Ready();
    void ChangeToGunControll();
    void WatchVideoHealth();
    void WatchVideoGranade();
    void NotNow();
    void CommonTail();
    void ClickSound();
    void SetMusicVolume(float v);
    void Explode();

    void C4Off();

    // Labels are rewritten only when their number changes.
    int shownTotalKill_ = -1, shownTargetKill_ = -1, shownTotalC4_ = -1, shownTargetC4_ = -1;
    int shownGrenades_ = -1;
    long shownTimer_ = -1;
    bool rewardPaid_ = false;  // the mission's pay has been saved
};
