#include "mission/GamePlay.h"

#include <cmath>
#include <cstdio>
#include <string_view>
#include <utility>

#include "ads/AdsIds.h"
#include "mission/LevelHandler.h"
#include "mission/MoneyCounterAdd.h"
#include "platform/adnetworks/AdMob.h"
#include "platform/adnetworks/AppLovin.h"
#include "platform/adnetworks/VideoAdNetwork.h"
#include "platform/audio/AudioListener.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/KeyValueStore.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/engine/TimeScale.h"
#include "platform/framework/FPSPlayer.h"
#include "platform/framework/InputControl.h"
#include "platform/framework/PlayerWeapons.h"
#include "platform/physics/Rigidbody.h"
#include "state/Coins.h"
#include "state/GlobalConstant.h"
#include "state/RewardData.h"
#include "state/SoundManager.h"
#include "state/SavedData.h"

using namespace rifle;
using G = GlobalConstant;

RIFLEMAN_COMPONENT(GamePlay);

namespace {

void Show(const Ref<GameObject>& go, bool on) {
    if (GameObject* g = go.get()) g->SetActive(on);
}

// Writes a whole number to a label when it differs from what it shows.
void SetNumber(const Ref<Text>& label, long value, long& shown) {
    if (value == shown) return;
    if (Text* t = label.get()) {
        t->text = std::to_string(value);
        shown = value;
    }
}

void SetNumber(const Ref<Text>& label, int value, int& shown) {
    long wide = shown;
    SetNumber(label, static_cast<long>(value), wide);
    shown = static_cast<int>(wide);
}

// The general number format: no trailing zeros, 0 shows "0".
std::string GeneralNumber(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
    return buf;
}

}  // namespace

void GamePlay::Describe(TypeInfo<GamePlay>& t) {
    t.field("touchControls", &GamePlay::touchControls)
        .field("crossHair", &GamePlay::crossHair)
        .field("gameOn", &GamePlay::gameOn)
        .field("pauseMenu", &GamePlay::pauseMenu)
        .field("gameOver", &GamePlay::gameOver)
        .field("gameSuccess", &GamePlay::gameSuccess)
        .field("recoverHealthPannel", &GamePlay::recoverHealthPannel)
        .field("recoverGarnadePannel", &GamePlay::recoverGarnadePannel)
        .field("playerUI", &GamePlay::playerUI)
        .field("navigationMarkers", &GamePlay::navigationMarkers)
        .field("coinsAddedSplash", &GamePlay::coinsAddedSplash)
        .field("garnadText", &GamePlay::garnadText)
        .field("totalKillText", &GamePlay::totalKillText)
        .field("targetKillText", &GamePlay::targetKillText)
        .field("totalC4Text", &GamePlay::totalC4Text)
        .field("targetC4Text", &GamePlay::targetC4Text)
        .field("timerText", &GamePlay::timerText)
        .field("TimerObj", &GamePlay::TimerObj)
        .field("c4ReadyBtn", &GamePlay::c4ReadyBtn)
        .field("c4ActivationBtn", &GamePlay::c4ActivationBtn)
        .field("btnChangeToGunControll", &GamePlay::btnChangeToGunControll)
        .field("HealthkitCountText", &GamePlay::HealthkitCountText)
        .field("senstivity", &GamePlay::senstivity)
        .field("HealthKit", &GamePlay::HealthKit)
        .field("typeSoundClip", &GamePlay::typeSoundClip)
        .field("audioSourceType", &GamePlay::audioSourceType)
        .field("anim", &GamePlay::anim)
        .field("C4Model", &GamePlay::C4Model)
        .field("C4PointList", &GamePlay::C4PointList)
        .field("Walls", &GamePlay::Walls)
        .field("fPSPlayer", &GamePlay::fPSPlayer)
        .field("soundmanager", &GamePlay::soundmanager)
        .field("moneyCounterAdd", &GamePlay::moneyCounterAdd)
        .field("rateUsPageAddress", &GamePlay::rateUsPageAddress)
        .field("rateUsPackage", &GamePlay::rateUsPackage)
        .field("recoverhealthCount", &GamePlay::recoverhealthCount)
        .field("isRun", &GamePlay::isRun)
        .field("isRunSuccess", &GamePlay::isRunSuccess)
        .field("isClickOnC4", &GamePlay::isClickOnC4)
        .field("isStarttext", &GamePlay::isStarttext)
        .field("isExploded", &GamePlay::isExploded)
        .field("soundWarStart", &GamePlay::soundWarStart)
        .field("unlocklevel", &GamePlay::unlocklevel)
        .field("story", &GamePlay::story)
        .field("coins", &GamePlay::coins)
        .field("playerWeapons", &GamePlay::playerWeapons)
        .field("input", &GamePlay::input)
        .staticField("healthUse", &GamePlay::healthUse)
        .operation("BtnClick", &GamePlay::BtnClick)
        .operation("C4buttonDown", &GamePlay::C4buttonDown)
        .operation("C4buttonUp", &GamePlay::C4buttonUp)
        .operation("BtnAutoShoot", &GamePlay::BtnAutoShoot)
        .operation("RateUs", &GamePlay::RateUs)
        .operation("AnimEventCoinsSplash", &GamePlay::AnimEventCoinsSplash)
        .operation("ShowRewardedAd", &GamePlay::ShowRewardedAd)
        .operation("HandleShowResult", &GamePlay::HandleShowResult)
        .operation("GameOverPannel", &GamePlay::GameOverPannel)
        .operation("GameSuccessPannel", &GamePlay::GameSuccessPannel)
        .operation("PlayText", &GamePlay::PlayText);
}

void GamePlay::Awake() {
    if (!Instance) Instance = this;
    // The saved sensitivity is read before any object of the scene starts,
    // so the mouse look, which takes it once at its start, plays with it
    // whatever order the scene's objects start in.
    G::senstivity = Prefs().GetFloat(SavedKey::kSensitivity, 1.0f);
    // What a paid health or grenade video closes and heals.
    RewardData::Hooks().mission.Fill(this, {.recoverHealthPannel = [this] { return recoverHealthPannel.get(); },
                                            .recoverGarnadePannel = [this] { return recoverGarnadePannel.get(); },
                                            .touchControls = [this] { return touchControls.get(); },
                                            .gameOn = [this] { return gameOn.get(); }});
}

void GamePlay::OnDestroy() {
    if (Instance == this) Instance = nullptr;
    RewardData::Hooks().mission.Clear(this);
}

void GamePlay::Start() {
    if (AdsIds::BannerView) {
        if (AdMob::HasBanner()) AdMob::ShowBanner();
        else AdMob::RequestBanner();
    }
    healthUse = false;
    if (Text* t = HealthkitCountText.get()) t->text = std::to_string(HealthKit);
    if (Text* t = timerText.get()) t->text = GeneralNumber(G::C4DestroyTime);
    playerWeapons = FindObjectOfType<PlayerWeapons>();
    input = FindObjectOfType<InputControl>();

    G::C4Exlosion = false;
    G::totalKill = 0;
    G::totalc4exploded = 0;
    G::isGameOver = false;
    G::isSuccess = false;
    G::isPause = false;
    G::isPartnerAIActive = false;
    G::isPartnerDie = false;
    G::deathCountPartner = 0;

    isRun = false;
    recoverhealthCount = 0;
    Show(gameOn, true);
    G::isNearToDie = false;
    Show(recoverHealthPannel, false);
    Show(recoverGarnadePannel, false);
    TimeScale::Set("mission start", 1.0f);
    if (Slider* s = senstivity.get()) s->SetValue(G::senstivity);
    SetMusicVolume(0.5f);

    // The briefing the planting types out comes with the level.
    if (story.empty() && LevelHandler::Instance) story = LevelHandler::Instance->StoryOfPlayedLevel();
}

void GamePlay::Update() {
    // 1. Health kit.
    FPSPlayer* player = fPSPlayer.get();
    if (input && input->healthKitUse && !healthUse && HealthKit > 0 && player && player->hitPoints < kHealthKitHeal) {
        healthUse = true;
        --HealthKit;
        player->HealPlayer(kHealthKitHeal, false);
        if (Text* t = HealthkitCountText.get()) t->text = std::to_string(HealthKit);
    }
    // 2. Sensitivity from the pause menu's slider.
    if (G::isPause)
        if (Slider* s = senstivity.get()) G::senstivity = s->value();
    // 3. Coin chest: the splash, and the coins go straight into the saved
    // balance, as the player is told.
    if (G::coinsBoxTrigger) {
        G::coinsBoxTrigger = false;
        Show(coinsAddedSplash, true);
        coins += kCoinsPerChest;
        Coins::Add(kCoinsPerChest);
    }
    // 4. Near death, offered once per mission.
    if (G::isNearToDie && recoverhealthCount == 0) {
        recoverhealthCount = 1;
        G::isNearToDie = false;
        Show(recoverHealthPannel, true);
        Show(touchControls, false);
        TimeScale::Set("near-death panel", 0.0f);
    }
    // 5. Grenades finished.
    if (G::isGarnadeFinished) {
        G::isGarnadeFinished = false;
        Show(recoverGarnadePannel, true);
        Show(touchControls, false);
        TimeScale::Set("grenade panel", 0.0f);
    }
    // 6. HUD counters.
    SetNumber(totalKillText, G::totalKill, shownTotalKill_);
    SetNumber(targetKillText, G::targetKill, shownTargetKill_);
    SetNumber(totalC4Text, G::totalc4exploded, shownTotalC4_);
    SetNumber(targetC4Text, G::targetc4exploded, shownTargetC4_);
    // 7. Outcome.
    if (G::isGameOver && !isRun) {
        isRun = true;
        Show(touchControls, false);
        Invoke("GameOverPannel", 2.0f);
    } else if (!G::isGameOver && G::totalKill >= G::targetKill && G::totalc4exploded >= G::targetc4exploded &&
               !isRunSuccess) {
        isRunSuccess = true;
        Invoke("GameSuccessPannel", 3.0f);
    }
    // 8. C4 countdown: the label shows the time left before this frame's
    // share is taken off, so the frame that reaches 0 still shows 1.
    if (G::C4DestroyTime > 0) {
        SetNumber(timerText, std::lround(G::C4DestroyTime), shownTimer_);
        G::C4DestroyTime -= Time::deltaTime;
        G::C4Exlosion = false;
        isExploded = true;
    } else if (isExploded) {
        Explode();
    }
    // 9. Grenades held.
    SetNumber(garnadText, G::numOfGarnadUsed, shownGrenades_);
    // 10. C4 planting.
    if (isClickOnC4 && !G::isC4buttonPress) {
        if (PlayerWeapons* w = playerWeapons.get())
            if (Animator* a = w->C4anim.get()) a->SetBool("Start", true);
        if (!isStarttext) {
            if (PlayerWeapons* w = playerWeapons.get()) w->C4On();
            isStarttext = true;
            StartCoroutine("PlayText");
        }
    }
    // 11. War sound at the first shot.
    if (!soundWarStart && G::isFirstShootFire) {
        soundWarStart = true;
        if (SoundManager* s = soundmanager.get()) s->ActionSound();
    }
}

void GamePlay::Explode() {
    isExploded = false;
    Show(TimerObj, false);
    shownTimer_ = -1;
    G::C4Exlosion = true;
    ++G::totalc4exploded;
    const int id = G::c4pointId;
    if (id >= 0 && static_cast<std::size_t>(id) < C4PointList.size()) Show(C4PointList[id], false);
    else Log::Error("GamePlay: C4 point " + std::to_string(id) + " is not in C4PointList");
    G::isInC4State = false;
    if (id >= 0 && static_cast<std::size_t>(id) < Walls.size()) {
        if (GameObject* wall = Walls[id].get())
            for (Rigidbody* body : wall->GetComponentsInChildren<Rigidbody>(true)) body->SetKinematic(false);
    } else {
        Log::Error("GamePlay: C4 point " + std::to_string(id) + " has no entry in Walls");
    }
    G::isPartnerAIActive = true;
}

Routine GamePlay::PlayText() {
    for (std::size_t i = 0; i < story.size(); ++i) {
        if (AudioSource* s = audioSourceType.get()) {
            s->clip = typeSoundClip;
            s->Play();
        }
        co_await WaitForSeconds(kTypeStepSeconds);
    }
    Show(c4ReadyBtn, false);
    if (Animator* a = anim.get()) a->SetBool("IsDrop", true);
    Show(c4ActivationBtn, false);
    if (GameObject* player = GameObject::FindWithTag("Player")) {
        if (C4Model) Instantiate(C4Model, player->transform()->position(), QuatIdentity());
        else Log::Error("GamePlay: C4Model is not set; no charge to drop");
    }
    C4Off();
    Show(TimerObj, true);
    G::C4DestroyTime = kC4FuseSeconds;
    G::isC4buttonPress = true;
    Show(c4ActivationBtn, false);
    Show(btnChangeToGunControll, false);
    Show(touchControls, true);
}

void GamePlay::BtnClick(const std::string& name) {
    using Handler = void (GamePlay::*)();
    static const std::pair<std::string_view, Handler> kButtons[] = {
        {"btnPasue", &GamePlay::Pause},
        {"btnResume", &GamePlay::Resume},
        {"btnRetry", &GamePlay::Retry},
        {"btnMainMenu", &GamePlay::MainMenu},
        {"btnNext", &GamePlay::Next},
        {"btnC4Ready", &GamePlay::C4Ready},
        {"btnChangeToGunControll", &GamePlay::ChangeToGunControll},
        {"btnWatchVideoHealth", &GamePlay::WatchVideoHealth},
        {"btnWatchVideoGranade", &GamePlay::WatchVideoGranade},
        {"btnNotNow", &GamePlay::NotNow},
    };
    for (const auto& [button, handler] : kButtons)
        if (button == name) {
            (this->*handler)();
            return;
        }
}

void GamePlay::Pause() {
    TimeScale::Set("pause", 0.0f);
    Show(pauseMenu, true);
    Show(gameOn, false);
    ClickSound();
    G::isPause = true;
    AudioListener::SetVolume(0.0f);
    Show(touchControls, false);
    Show(crossHair, false);
}

void GamePlay::Resume() {
    AudioListener::SetVolume(1.0f);
    TimeScale::Set("resume", 1.0f);
    Show(pauseMenu, false);
    Show(touchControls, true);
    Show(crossHair, true);
    Show(gameOn, true);
    CommonTail();
}

void GamePlay::Retry() {
    AudioListener::SetVolume(1.0f);
    TimeScale::Set("retry", 1.0f);
    SceneManager::LoadScene(SceneManager::GetActiveScene().name);
    CommonTail();
}

void GamePlay::CommonTail() {
    ClickSound();
    G::isPause = false;
    SavedData::SetFloat(SavedKey::kSensitivity, G::senstivity);
}

void GamePlay::MainMenu() {
    AudioListener::SetVolume(1.0f);
    G::isPause = false;
    TimeScale::Set("main menu", 1.0f);
    SavedData::SetFloat(SavedKey::kSensitivity, G::senstivity);
    SceneManager::LoadScene("FPS_Menu");
    ClickSound();
}

void GamePlay::Next() {
    G::comeFromGamePlay = true;
    ClickSound();
    G::isPause = false;
    SceneManager::LoadScene("FPS_Menu");
}

void GamePlay::C4Ready() {
    Show(touchControls, false);
    Show(c4ReadyBtn, false);
    G::isInC4State = true;
    ClickSound();
    isClickOnC4 = true;
    // The C4 state's own controls: the activation button to hold and the
    // way back to the gun. Both go again when the planting ends, when the
    // player goes back to the gun, and at game over.
    Show(c4ActivationBtn, true);
    Show(btnChangeToGunControll, true);
}

void GamePlay::ChangeToGunControll() {
    G::isInC4State = false;
    Show(c4ActivationBtn, false);
    C4Off();
    Show(btnChangeToGunControll, false);
    Show(touchControls, true);
    ClickSound();
}

void GamePlay::WatchVideoHealth() {
    G::watchVideo = 5;
    ShowRewardedAd();
}

void GamePlay::WatchVideoGranade() {
    G::watchVideo = 6;
    ShowRewardedAd();
}

void GamePlay::NotNow() {
    Show(touchControls, true);
    Show(recoverHealthPannel, false);
    Show(recoverGarnadePannel, false);
    TimeScale::Set("not now", 1.0f);
    G::isPause = false;
}

void GamePlay::C4buttonDown() { isClickOnC4 = true; }
void GamePlay::C4buttonUp() { isClickOnC4 = false; }
void GamePlay::BtnAutoShoot() { G::isAutoFire = !G::isAutoFire; }

void GamePlay::RateUs() {
    Application::OpenURL(rateUsPageAddress + (rateUsPackage.empty() ? Application::Identifier() : rateUsPackage));
}

void GamePlay::AnimEventCoinsSplash() { Show(coinsAddedSplash, false); }

void GamePlay::ShowRewardedAd() {
    if (VideoAdNetwork::IsReady("rewardedVideo")) {
        // The result may come after the mission has been left.
        Ref<GamePlay> self(this);
        VideoAdNetwork::Show("rewardedVideo", {[self](ShowResult r) {
                                 if (GamePlay* g = self.get()) g->HandleShowResult(r);
                             }});
    } else if (AppLovin::IsIncentInterstitialReady()) {
        AppLovin::ShowRewardedInterstitial();
    }
}

void GamePlay::HandleShowResult(ShowResult result) { RewardData::VideoResult(result); }

void GamePlay::GameOverPannel() {
    SetMusicVolume(0.0f);
    Show(gameOver, true);
    Show(playerUI, false);
    Show(gameOn, false);
    Show(c4ReadyBtn, false);
    Show(c4ActivationBtn, false);
    Show(btnChangeToGunControll, false);
    isRunSuccess = true;
    Show(navigationMarkers, false);
    Show(touchControls, false);
}

void GamePlay::GameSuccessPannel() {
    TimeScale::Set("mission won", 1.0f);
    if (G::isGameOver) return;
    G::rewardCount = G::totalKill * kRewardPerKill;
    // The whole reward is saved here, once, as the panel comes up: a run
    // quit during the count-up keeps its pay, and a second call pays
    // nothing more. The counter only shows the balance saved. The pay and
    // the unlock go to the disk together, in one sync.
    KeyValueStore::Batch together(Prefs());
    const int balance = rewardPaid_ ? Coins::Balance() : Coins::Add(G::rewardCount);
    rewardPaid_ = true;
    if (const char* key = SavedData::UnlockKey(G::currentChapterPlay)) {
        unlocklevel = Prefs().GetInt(key, 0);
        if (G::currentChapterPlay == 0) {
            Log::Info("Level Complete " + std::to_string(unlocklevel));
            Log::Info("Level Complete " + std::to_string(G::selectedlevel));
        }
        if (unlocklevel == G::selectedlevel) SavedData::SetInt(key, std::int64_t{unlocklevel} + 1);
    }
    Show(recoverHealthPannel, false);
    Show(gameSuccess, true);
    if (MoneyCounterAdd* counter = moneyCounterAdd.get()) {
        counter->addCointList.push_back(G::rewardCount);
        counter->addCointList.push_back(balance);
    } else {
        Log::Error("GamePlay: moneyCounterAdd is not set; the reward of " + std::to_string(G::rewardCount) +
                   " coins is saved but not counted");
    }
    G::isSuccess = true;
    Show(playerUI, false);
    Show(gameOn, false);
    Show(touchControls, false);
    SetMusicVolume(0.0f);
}

void GamePlay::ClickSound() {
    if (SoundManager* s = soundmanager.get()) s->btnClickSound();
}

void GamePlay::SetMusicVolume(float v) {
    if (SoundManager* s = soundmanager.get())
        if (AudioSource* bg = s->bgSoundSource.get()) bg->volume = v;
}

void GamePlay::C4Off() {
    if (PlayerWeapons* w = playerWeapons.get()) w->C4Off();
}
