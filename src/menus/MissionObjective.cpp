/*
 * Copies the picked level's two numbers to the labels and leads on to the mission or back to the
 * level menu. Update polls GlobalConstant::selectedlevel, so a new pick needs no call to this
 * component.
 */
#include "menus/MissionObjective.h"

#include <string>

#include "menus/MenuUtil.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "state/GlobalConstant.h"

using namespace rifle;

RIFLEMAN_COMPONENT(MissionObjective);

void MissionObjective::Describe(TypeInfo<MissionObjective>& t) {
    t.field("missionText", &MissionObjective::missionText)
        .field("PlantBombText", &MissionObjective::PlantBombText)
        .field("levelMenu", &MissionObjective::levelMenu)
        .field("loadingScreen", &MissionObjective::loadingScreen)
        .field("objective", &MissionObjective::objective)
        .operation("BtnGO", &MissionObjective::BtnGO)
        .operation("BtnBack", &MissionObjective::BtnBack);
}

void MissionObjective::OnEnable() {
    Log::Info(std::to_string(GlobalConstant::selectedlevel) + "Level");
    soundmanager = FindObjectOfType<SoundManager>();
    // Forces both labels to be written on the next Update; with -1 as the old value, even a target
    // of 0 counts as a change.
    shownKill_ = shownBomb_ = -1;
}

void MissionObjective::Update() {
    const int level = GlobalConstant::selectedlevel;
    // A level without an entry in the table leaves the labels as they are.
    if (level < 0 || level >= static_cast<int>(objective.size())) return;
    const missionObjectiveDetail& d = objective[static_cast<size_t>(level)];
    if (d.TotalKill != shownKill_) {
        shownKill_ = d.TotalKill;
        if (Text* t = missionText.get()) t->text = std::to_string(d.TotalKill);
    }
    if (d.plantBomb != shownBomb_) {
        shownBomb_ = d.plantBomb;
        if (Text* t = PlantBombText.get()) t->text = std::to_string(d.plantBomb);
    }
}

void MissionObjective::BtnGO() {
    // The load runs asynchronously, which leaves time for the loading screen switched on below to
    // be drawn.
    SceneManager::LoadSceneAsync("GamePlay");
    menus::Go(soundmanager);
    menus::SetShown(loadingScreen, true);
}

void MissionObjective::BtnBack() {
    menus::SetShown(levelMenu, true);
    gameObject()->SetActive(false);
    menus::Click(soundmanager);
}
