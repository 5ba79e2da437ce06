/*
 * Joins the mission's scene objects, buttons and shared counters through duty objects that all
 * work on the one set of fields this component inherits. Awake publishes the instance and the
 * panel lookups, Start clears the shared state, and Update then runs the duties in a fixed order.
 * Flags in GlobalConstant, such as coinsBoxTrigger and isFirstShootFire, are polled by Update
 * rather than delivered as calls. Button presses come in by name through BtnClick, which passes
 * each to one duty.
 */
#include "mission/GamePlay.h"

#include <string>
#include <string_view>
#include <utility>

#include "mission/LevelHandler.h"
#include "mission/MissionScreen.h"
#include "mission/MoneyCounterAdd.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/KeyValueStore.h"
#include "platform/engine/TimeScale.h"
#include "platform/framework/FPSPlayer.h"
#include "platform/framework/InputControl.h"
#include "platform/framework/PlayerWeapons.h"
#include "state/Coins.h"
#include "state/GlobalConstant.h"
#include "state/RewardData.h"
#include "state/SavedData.h"
#include "state/SoundManager.h"

using namespace rifle;
using G = GlobalConstant;

RIFLEMAN_COMPONENT(GamePlay);

// healthUse is static, hence staticField: the class has one value of it, and HealthKitUse holds a
// reference to that same value as its latch.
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
    // The first controller to wake keeps the slot. A second one leaves it alone, which is why
    // OnDestroy clears it only when it is the holder.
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
    // The hooks hold lambdas that captured this component and read its fields when called, so they
    // must be withdrawn before it goes.
    RewardData::Hooks().mission.Clear(this);
}

// A story already set on the component is kept; only an empty one is filled from LevelHandler, and
// without a LevelHandler it stays empty.
void GamePlay::Start() {
    PauseAndAds::ShowBanner();
    healthKit_.Start();
    c4_.Start();
    // Both lookups replace whatever the two fields held before. If no InputControl is found,
    // HealthKitUse::Update does nothing.
    playerWeapons = FindObjectOfType<PlayerWeapons>();
    input = FindObjectOfType<InputControl>();

    // These values are static and outlive the scene, so a replay would otherwise begin with the
    // last run's kills and end flags; an isSuccess left true would also mute
    // InstructionController. targetKill and levelTime are not reset here because
    // LevelHandler::OnEnable writes them.
    G::C4Exlosion = false;
    G::totalKill = 0;
    G::totalc4exploded = 0;
    G::isGameOver = false;
    G::isSuccess = false;
    G::isPause = false;
    G::isPartnerAIActive = false;
    G::isPartnerDie = false;
    G::deathCountPartner = 0;

    outcome_.Start();
    TimeScale::Set("mission start", 1.0f);
    pause_.ShowSensitivity();
    MissionScreen::SetMusicVolume(soundmanager, 0.5f);

    // The briefing the planting types out comes with the level.
    if (story.empty() && LevelHandler::Instance) story = LevelHandler::Instance->StoryOfPlayedLevel();
}

void GamePlay::Update() {
    // Runs first, so a kit spent in this frame has healed the player before the near-death panel
    // is considered.
    healthKit_.Update();
    pause_.ReadSensitivity();
    // The coin chest: the splash, and the coins go straight into the saved
    // balance, as the player is told.
    if (G::coinsBoxTrigger) {
        // Clearing the flag pays each trigger once; left set, it would add another 1000 coins
        // every frame. Being a bool, it counts two triggers before the same Update as one.
        G::coinsBoxTrigger = false;
        MissionScreen::Show(coinsAddedSplash, true);
        // A running sum kept on the component beside the saved balance: starting from 0, two
        // chests make it 2000.
        coins += kCoinsPerChest;
        Coins::Add(kCoinsPerChest);
    }
    outcome_.OfferPanels();
    hud_.ShowTargets();
    // Comes after ShowTargets, so the totals are on the HUD before the outcome is judged, and
    // before the C4 duties, so a count that Countdown changes is shown and judged in the next
    // frame.
    outcome_.Decide();
    c4_.Countdown();
    hud_.ShowGrenades();
    c4_.Plant();
    // The war sound at the first shot.
    if (!soundWarStart && G::isFirstShootFire) {
        // The shared flag is not cleared here, so this latch is what keeps the sound from starting
        // again on every frame. It is set even when there is no sound manager, so the sound is not
        // tried again later.
        soundWarStart = true;
        if (SoundManager* s = soundmanager.get()) s->ActionSound();
    }
}

Routine GamePlay::PlayText() { return c4_.TypeAndDrop(); }

// Names are compared exactly, including case, so the strings in the table must match what the
// callers pass, spelling and all. A name that is not in the table does nothing and is not logged.
void GamePlay::BtnClick(const std::string& name) {
    using Handler = void (*)(GamePlay&);
    // Built once, on the first press. The lambdas capture nothing, so they convert to plain
    // function pointers and take the controller as an argument; the static table therefore never
    // holds on to a controller that has been destroyed.
    static const std::pair<std::string_view, Handler> kButtons[] = {
        {"btnPasue", [](GamePlay& g) { g.pause_.Pause(); }},
        {"btnResume", [](GamePlay& g) { g.pause_.Resume(); }},
        {"btnRetry", [](GamePlay& g) { g.pause_.Retry(); }},
        {"btnMainMenu", [](GamePlay& g) { g.pause_.MainMenu(); }},
        {"btnNext", [](GamePlay& g) { g.pause_.Next(); }},
        {"btnC4Ready", [](GamePlay& g) { g.c4_.Ready(); }},
        {"btnChangeToGunControll", [](GamePlay& g) { g.c4_.BackToGun(); }},
        {"btnWatchVideoHealth", [](GamePlay& g) { g.pause_.WatchVideo(5); }},
        {"btnWatchVideoGranade", [](GamePlay& g) { g.pause_.WatchVideo(6); }},
        {"btnNotNow", [](GamePlay& g) { g.outcome_.NotNow(); }},
    };
    for (const auto& [button, handler] : kButtons)
        if (button == name) {
            // The first match ends the search, so a press runs at most one handler.
            handler(*this);
            return;
        }
}

// The pair keeps isClickOnC4 true from press to release, so code that polls it sees a held button
// and not just a single click.
void GamePlay::C4buttonDown() { isClickOnC4 = true; }
void GamePlay::C4buttonUp() { isClickOnC4 = false; }
// Start does not reset this switch, unlike the mission flags.
void GamePlay::BtnAutoShoot() { G::isAutoFire = !G::isAutoFire; }

void GamePlay::RateUs() {
    // The strings are joined with nothing between them, so the address must already end where the
    // identifier begins, as the default does with its id parameter.
    Application::OpenURL(rateUsPageAddress + (rateUsPackage.empty() ? Application::Identifier() : rateUsPackage));
}

// The other half of the chest splash: Update shows it and leaves it up until this operation hides
// it.
void GamePlay::AnimEventCoinsSplash() { MissionScreen::Show(coinsAddedSplash, false); }
void GamePlay::ShowRewardedAd() { pause_.ShowRewardedAd(); }
// Called on the class and not on pause_, so handling the result uses no state of this mission's
// own pause duty.
void GamePlay::HandleShowResult(ShowResult result) { PauseAndAds::HandleShowResult(result); }
void GamePlay::GameOverPannel() { outcome_.GameOverPannel(); }
void GamePlay::GameSuccessPannel() { outcome_.GameSuccessPannel(); }
