/*
 * Polls the player's hit points and the global kill count on each update, and turns them into
 * panels and the isGameOver flag. Start looks up the player if the scene left the reference unset;
 * without one, the kill pop-up still works.
 */
#include "mission/WarnigController.h"

#include <string>

#include "platform/engine/GameObject.h"
#include "state/GlobalConstant.h"

using namespace rifle;

RIFLEMAN_COMPONENT(WarnigController);

void WarnigController::Describe(TypeInfo<WarnigController>& t) {
    t.field("wariningPannel", &WarnigController::wariningPannel)
        .field("killPannel", &WarnigController::killPannel)
        .field("killCountText", &WarnigController::killCountText)
        .field("fpsPlayer", &WarnigController::fpsPlayer)
        .field("gamePlay", &WarnigController::gamePlay)
        .field("tempCount", &WarnigController::tempCount);
}

void WarnigController::Start() {
    if (!fpsPlayer) fpsPlayer = FPSPlayer::Find();
}

void WarnigController::Update() {
    if (const FPSPlayer* p = fpsPlayer.get()) {
        if (p->hitPoints < 1.0f) GlobalConstant::isGameOver = true;
        if (GameObject* w = wariningPannel.get()) {
            const bool low = p->hitPoints <= kWarningHitPoints;
            // Acts only on a change, so SetActive is not called on each update.
            if (w->activeSelf() != low) w->SetActive(low);
        }
    }
    const int kills = GlobalConstant::totalKill;
    // Going from 2 to 3 kills pops up once, because tempCount then holds 3.
    if (kills > tempCount && kills > 0) {
        tempCount = kills;
        if (GameObject* k = killPannel.get()) k->SetActive(true);
        if (Text* t = killCountText.get()) t->text = std::to_string(kills);
    }
}
