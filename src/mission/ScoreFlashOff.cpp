/*
 * Passes the event registered as EventAnimation on to GamePlay::AnimEventCoinsSplash; when the
 * reference yields no object, it logs this object's path and does nothing else.
 */
#include "mission/ScoreFlashOff.h"

#include "mission/GamePlay.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

using namespace rifle;

RIFLEMAN_COMPONENT(ScoreFlashOff);

void ScoreFlashOff::Describe(TypeInfo<ScoreFlashOff>& t) {
    t.field("gameplay", &ScoreFlashOff::gameplay).operation("EventAnimation", &ScoreFlashOff::EventAnimation);
}

void ScoreFlashOff::EventAnimation() {
    if (GamePlay* g = gameplay.get()) g->AnimEventCoinsSplash();
    else Log::Error("ScoreFlashOff on " + ObjectPath(gameObject()) + ": gameplay is not set");
}
