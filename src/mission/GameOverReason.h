#pragma once
// Says on the game-over panel why the mission was lost: the player was
// killed (below 1 hit point), else the time ran out. Set each time the
// panel shows, in the language in use (the keys are scene values).

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeInfo.h"
#include "platform/framework/FPSPlayer.h"
#include "platform/ui/Text.h"

class GameOverReason : public rifle::Component {
public:
    rifle::Ref<rifle::Text> reasonText;
    rifle::Ref<rifle::FPSPlayer> player;  // the scene's player when unset
    std::string killedKey = "gameover.killed";
    std::string timeUpKey = "gameover.timeup";

    void OnEnable() override;

    static void Describe(rifle::TypeInfo<GameOverReason>& t);
};
