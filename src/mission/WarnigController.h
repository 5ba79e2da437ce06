#pragma once
// The low-health watcher: shows the warning panel while the player is at
// 100 hit points or less, declares the mission lost below 1, and pops up
// the kill count whenever it rises (it never hides the pop-up itself).

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeInfo.h"
#include "platform/framework/FPSPlayer.h"
#include "platform/ui/Text.h"

class WarnigController : public rifle::Component {
public:
    static constexpr float kWarningHitPoints = 100.0f;

    rifle::Ref<rifle::GameObject> wariningPannel;
    rifle::Ref<rifle::GameObject> killPannel;
    rifle::Ref<rifle::Text> killCountText;
    rifle::Ref<rifle::FPSPlayer> fpsPlayer;  // the scene's player when unset
    rifle::Ref<rifle::Component> gamePlay;  // not used

    int tempCount = 0;  // the kill count last shown

    void Start() override;
    void Update() override;

    static void Describe(rifle::TypeInfo<WarnigController>& t);
};
