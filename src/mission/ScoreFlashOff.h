#pragma once
// Relays the coins splash's animation event to the mission controller,
// which hides the splash.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeInfo.h"

class GamePlay;

class ScoreFlashOff : public rifle::Component {
public:
    rifle::Ref<GamePlay> gameplay;
    void EventAnimation();
    static void Describe(rifle::TypeInfo<ScoreFlashOff>& t);
};
