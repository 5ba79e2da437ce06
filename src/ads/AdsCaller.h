#pragma once
// An ad-showing screen's caller: when its object becomes active it tries an
// interstitial for its location. The main menu and the level selection run
// short fixed recipes; the pause and mission-end panels walk the remotely
// tuned priority slots, falling through to the next network whenever one
// has no ad ready. `count`, the next slot to try, stays between activations
// of the same component, so a walk that found nothing leaves it at the end.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"
#include "platform/ui/NamedEnum.h"

enum class AdLocation { MainMenu, Selection, Pause, GameEnd };

namespace rifle {
RIFLEMAN_ENUM_NAMES(::AdLocation, "MainMenu", "Selection", "Pause", "GameEnd");
}

class AdsCaller : public rifle::Component {
public:
    AdLocation adLocation = AdLocation::MainMenu;
    int count = 0;
    bool isMainMenuEnd = false;
    bool isMainMenuStart = false;
    bool isGameLoopEnd = false;
    bool isStatic = false;

    // Activation.
    void OnEnable() override;

    // The priority walk.
    void AdSequence();
    void AdCallMnager(int code);
    void ChartBoostInterstitalGameLoopEnd();
    void ChartBoostInterstitalStatic();
    void ChartBoostInterstitalMainMenuEnd();
    void ChartBoostInterstitalMainMenuStart();
    void AdmobInterstitail();
    void VideoAdNetworkInterstitail();
    void ApplovinInterstial();
    void VungleInterstitail();

    // The fixed recipes.
    void ShowMainMenuAd();
    void ShowSelectionAd();
    void ShowPauseAd();
    void ShowGameEndAd();

    static void Describe(rifle::TypeInfo<AdsCaller>& t);

private:
    void SetFlags(bool mainMenuEnd, bool mainMenuStart, bool gameLoopEnd, bool isStaticScreen);
    void ChartBoostAt(const std::string& location);
    // The fall-through: the next slot while there is one.
    void NextSlot();
};
