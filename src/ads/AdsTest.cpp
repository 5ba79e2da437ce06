/*
 * Lets buttons swap two panels or load the mission scene, setting both panels on every swap so the
 * result does not depend on which one was showing.
 */
#include "ads/AdsTest.h"

#include "platform/engine/Scene.h"

using namespace rifle;

RIFLEMAN_COMPONENT(AdsTest);

void AdsTest::Describe(TypeInfo<AdsTest>& t) {
    t.field("MainMenuPannel", &AdsTest::MainMenuPannel)
        .field("selectionPannel", &AdsTest::selectionPannel)
        .operation("BtnMainMenu", &AdsTest::BtnMainMenu)
        .operation("BtnSelection", &AdsTest::BtnSelection)
        .operation("BtnGamePlay", &AdsTest::BtnGamePlay);
}

namespace {
void SetShown(const Ref<GameObject>& go, bool on) {
    // An empty reference is skipped, so a panel left unassigned does not stop the other from
    // switching.
    if (GameObject* g = go.get()) g->SetActive(on);
}
}  // namespace

void AdsTest::BtnMainMenu() {
    SetShown(MainMenuPannel, true);
    SetShown(selectionPannel, false);
}

void AdsTest::BtnSelection() {
    SetShown(MainMenuPannel, false);
    SetShown(selectionPannel, true);
}

void AdsTest::BtnGamePlay() { SceneManager::LoadScene("GamePlay"); }
