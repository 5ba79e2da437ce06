#pragma once
// The mission objective screen: the kill target and C4 points of the picked
// level (one table for every chapter, indexed by level number) and GO,
// which loads "GamePlay".

#include <vector>

#include "menus/missionObjectiveDetail.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeInfo.h"
#include "platform/ui/Text.h"
#include "state/SoundManager.h"

class MissionObjective : public rifle::Component {
public:
    rifle::Ref<rifle::Text> missionText;
    rifle::Ref<rifle::Text> PlantBombText;
    rifle::Ref<rifle::GameObject> levelMenu;
    rifle::Ref<rifle::GameObject> loadingScreen;
    std::vector<missionObjectiveDetail> objective;
    rifle::Ref<SoundManager> soundmanager;  // found each time the screen shows

    void OnEnable() override;
    void Update() override;
    void BtnGO();
    void BtnBack();

    static void Describe(rifle::TypeInfo<MissionObjective>& t);

private:
    // What the labels show, so they are formatted only on a change.
    int shownKill_ = -1;
    int shownBomb_ = -1;
};
