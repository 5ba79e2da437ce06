#pragma once
// The ad test scene's buttons: switch between the two test panels (each
// carries an AdsCaller, so switching one on tries its interstitial) and
// load the mission scene.

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/TypeInfo.h"

class AdsTest : public rifle::Component {
public:
    rifle::Ref<rifle::GameObject> MainMenuPannel;
    rifle::Ref<rifle::GameObject> selectionPannel;

    void BtnMainMenu();
    void BtnSelection();
    void BtnGamePlay();

    static void Describe(rifle::TypeInfo<AdsTest>& t);
};
