#pragma once
// The objective panel: states the kill target, and its start button hands
// control to the player (HUD, cross, on-screen controls; look and fire
// input let through again).

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeInfo.h"
#include "platform/ui/Text.h"

class SoundManager;

class StartMissionObjective : public rifle::Component {
public:
    rifle::Ref<rifle::Text> objective;
    rifle::Ref<rifle::GameObject> gameOn;
    rifle::Ref<rifle::GameObject> crosshair;
    rifle::Ref<rifle::GameObject> startCame;
    rifle::Ref<SoundManager> soundManager;

    void Start() override;
    void StartMission();

    static void Describe(rifle::TypeInfo<StartMissionObjective>& t);
};
