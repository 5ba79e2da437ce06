#pragma once
// The hub of "FPS_Menu": the first menu page and the switch between it and
// the store, settings, free-cash offers and quit confirmation. The first
// launch opens the settings, later ones the first page, and a return
// through a won mission's "btnNext" opens the weapon store. The volume
// slider drives the master volume live; "btnBackMenu" saves it.

#include <memory>
#include <string>

#include "menus/Store.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeInfo.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "state/SoundManager.h"

class MainMenu_FPS : public rifle::Component {
public:
    rifle::Ref<rifle::GameObject> weaponPannel;
    rifle::Ref<rifle::GameObject> settingPannel;
    rifle::Ref<rifle::GameObject> firstMenu;
    rifle::Ref<rifle::GameObject> watchVideoPannel;
    rifle::Ref<rifle::GameObject> quitPannel;
    rifle::Ref<Store> store;
    rifle::Ref<rifle::Slider> soundSlider;
    rifle::Ref<SoundManager> soundManager;
    std::shared_ptr<rifle::Sprite> menusprite;
    rifle::Ref<rifle::Image> bg;
    // The two app store pages: the details page is this prefix followed by
    // the package identifier.
    std::string detailsPagePrefix;
    std::string developerPage;

    void Start() override;
    void Update() override;
    void BtnClick(const std::string& name);
    void WeaponMenuOn();

    static void Describe(rifle::TypeInfo<MainMenu_FPS>& t);

private:
    void Play();
    void Settings();
    void RateUs();
    void More();
    void FreeCoins();
    void QuitAsk();
    void QuitNo();
    void QuitYes();
    void BackMenu();
    void ShowSavedVolume();
};
