/*
 * Shows the kill target on the objective panel and, when StartMission is called, swaps the panel
 * and opening camera for the game's controls, gameOn object and crosshair. Clearing
 * isObjectivePannel tells code sharing that flag that the panel is gone.
 */
#include "mission/StartMissionObjective.h"

#include <string>

#include "mission/GamePlay.h"
#include "platform/engine/GameObject.h"
#include "state/GlobalConstant.h"
#include "state/SoundManager.h"

using namespace rifle;

RIFLEMAN_COMPONENT(StartMissionObjective);

void StartMissionObjective::Describe(TypeInfo<StartMissionObjective>& t) {
    t.field("objective", &StartMissionObjective::objective)
        .field("gameOn", &StartMissionObjective::gameOn)
        .field("crosshair", &StartMissionObjective::crosshair)
        .field("startCame", &StartMissionObjective::startCame)
        .field("soundManager", &StartMissionObjective::soundManager)
        .operation("StartMission", &StartMissionObjective::StartMission);
}

void StartMissionObjective::Start() {
    // Read once, so targetKill must be set before Start runs; a later change does not reach the
    // text.
    if (Text* t = objective.get()) t->text = "Kill " + std::to_string(GlobalConstant::targetKill) + " Rifle man";
}

void StartMissionObjective::StartMission() {
    GlobalConstant::isObjectivePannel = false;
    if (GamePlay* g = GamePlay::Instance)
        if (GameObject* touch = g->touchControls.get()) touch->SetActive(true);
    if (GameObject* g = gameOn.get()) g->SetActive(true);
    if (GameObject* c = crosshair.get()) c->SetActive(true);
    // Deactivating its own object does not end the call, so the camera is still switched off and
    // the click still sounds.
    gameObject()->SetActive(false);
    if (GameObject* cam = startCame.get()) cam->SetActive(false);
    if (SoundManager* s = soundManager.get()) s->btnClickSound();
}
