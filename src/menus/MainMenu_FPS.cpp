/*
 * Routes named button events to private handlers that swap menu pages, open a web page or quit.
 * Start chooses the opening page, then WeaponMenuOn may replace it with the weapon page if the
 * shared comeFromGamePlay flag is set. The volume travels from saved data to the slider, from the
 * slider to the audio listener in each Update, and back to saved data in BackMenu. Store and its
 * index decide which gun object appears with the weapon page.
 */
#include "menus/MainMenu_FPS.h"

#include <unordered_map>

#include "menus/MenuUtil.h"
#include "ads/AdsIds.h"
#include "platform/adnetworks/AdMob.h"
#include "platform/adnetworks/RemoteSettings.h"
#include "platform/audio/AudioListener.h"
#include "platform/engine/Application.h"
#include "state/GlobalConstant.h"

using namespace rifle;

RIFLEMAN_COMPONENT(MainMenu_FPS);

void MainMenu_FPS::Describe(TypeInfo<MainMenu_FPS>& t) {
    t.field("weaponPannel", &MainMenu_FPS::weaponPannel)
        .field("settingPannel", &MainMenu_FPS::settingPannel)
        .field("firstMenu", &MainMenu_FPS::firstMenu)
        .field("watchVideoPannel", &MainMenu_FPS::watchVideoPannel)
        .field("quitPannel", &MainMenu_FPS::quitPannel)
        .field("store", &MainMenu_FPS::store)
        .field("soundSlider", &MainMenu_FPS::soundSlider)
        .field("soundManager", &MainMenu_FPS::soundManager)
        .field("menusprite", &MainMenu_FPS::menusprite)
        .field("bg", &MainMenu_FPS::bg)
        .field("detailsPagePrefix", &MainMenu_FPS::detailsPagePrefix)
        .field("developerPage", &MainMenu_FPS::developerPage)
        .operation("BtnClick", &MainMenu_FPS::BtnClick)
        .operation("WeaponMenuOn", &MainMenu_FPS::WeaponMenuOn);
}

void MainMenu_FPS::Start() {
    GameData& data = menus::Data();
    if (data.GetPlayFirstTime() < 1) {
        data.SetPlayFirstTime(1);
        menus::SetShown(settingPannel, true);
    } else {
        menus::SetShown(firstMenu, true);
        menus::SetShown(settingPannel, false);
    }
    // Comes after the page choice because it hides firstMenu again when it opens the store; run
    // earlier, the first page would be switched back on.
    WeaponMenuOn();
    // The slider must hold the saved volume before Update copies its value to the listener, or the
    // value set in the scene would be heard.
    ShowSavedVolume();
    Screen::SetSleepTimeout(Screen::kSleepNever);
    AdsIds::BannerView = RemoteSettings::GetBool("BannerView", false);
    AdMob::HideBanner();
}

void MainMenu_FPS::Update() {
    if (Slider* s = soundSlider.get()) AudioListener::SetVolume(s->value());
}

void MainMenu_FPS::WeaponMenuOn() {
    // The flag works once: it is cleared before the pages switch, so a later call does not open
    // the store again.
    if (!GlobalConstant::comeFromGamePlay) return;
    GlobalConstant::comeFromGamePlay = false;
    GlobalConstant::isGunStor = true;
    menus::SetShown(firstMenu, false);
    menus::SetShown(weaponPannel, true);
    // ResetItem may move the store's index to gun 0, so it has to run before ShowSelectGun, which
    // shows whichever gun the index names.
    if (Store* s = store.get()) s->ResetItem();
    if (Image* b = bg.get()) b->sprite = menusprite;
    if (Store* s = store.get()) s->ShowSelectGun();
}

void MainMenu_FPS::ShowSavedVolume() {
    if (Slider* s = soundSlider.get()) s->SetValueWithoutNotify(menus::Data().GetVolum());
}

void MainMenu_FPS::BtnClick(const std::string& name) {
    // Built on first use, shared by every menu; a name not in it does
    // nothing, not even a sound. Each row plays the click after its steps,
    // except "btnPlay", which plays it before showing the gun.
    static const std::unordered_map<std::string, void (MainMenu_FPS::*)()> table = {
        {"btnPlay", &MainMenu_FPS::Play},        {"btnSetting", &MainMenu_FPS::Settings},
        {"btnRateUs", &MainMenu_FPS::RateUs},    {"btnMore", &MainMenu_FPS::More},
        {"btnFreeCoins", &MainMenu_FPS::FreeCoins}, {"btnQuit", &MainMenu_FPS::QuitAsk},
        {"btnNo", &MainMenu_FPS::QuitNo},        {"btnYes", &MainMenu_FPS::QuitYes},
        {"btnBackMenu", &MainMenu_FPS::BackMenu},
    };
    auto it = table.find(name);
    if (it == table.end()) return;
    (this->*it->second)();
    if (it->second != &MainMenu_FPS::Play) menus::Click(soundManager);
}

void MainMenu_FPS::Play() {
    GlobalConstant::isGunStor = true;
    menus::SetShown(firstMenu, false);
    menus::SetShown(weaponPannel, true);
    if (Store* s = store.get()) s->ResetItem();
    if (Image* b = bg.get()) b->sprite = menusprite;
    menus::Click(soundManager);
    if (Store* s = store.get()) s->ShowSelectGun();
}

void MainMenu_FPS::Settings() {
    menus::SetShown(firstMenu, false);
    menus::SetShown(settingPannel, true);
    // Discards a slider position that was not saved through BackMenu; the next Update makes the
    // audible volume follow.
    ShowSavedVolume();
}

// The two strings are joined with nothing between them, so the prefix must already end with any
// separator the address needs.
void MainMenu_FPS::RateUs() { Application::OpenURL(detailsPagePrefix + Application::Identifier()); }

void MainMenu_FPS::More() { Application::OpenURL(developerPage); }

void MainMenu_FPS::FreeCoins() {
    // Store::WatchVideo opens its offers with this flag true, this route with false. The gun
    // object is hidden separately from the page.
    GlobalConstant::isGunStor = false;
    if (Store* s = store.get()) s->HideSelectGun();
    menus::SetShown(firstMenu, false);
    menus::SetShown(watchVideoPannel, true);
}

void MainMenu_FPS::QuitAsk() {
    menus::SetShown(firstMenu, false);
    menus::SetShown(quitPannel, true);
}

void MainMenu_FPS::QuitNo() {
    menus::SetShown(firstMenu, true);
    menus::SetShown(quitPannel, false);
}

void MainMenu_FPS::QuitYes() { Application::Quit(); }

// Serves both the settings and the weapon page by hiding both, whichever was open, so the slider's
// volume is saved on either way back.
void MainMenu_FPS::BackMenu() {
    menus::SetShown(settingPannel, false);
    menus::SetShown(weaponPannel, false);
    menus::SetShown(firstMenu, true);
    if (Slider* s = soundSlider.get()) menus::Data().SetVolum(s->value());
}
