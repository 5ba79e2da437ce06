/*
 * Turns the player's contact with a trigger volume into a visible button and a point id published
 * in GlobalConstant; an object without the Player tag changes nothing.
 */
#include "mission/TargetPlace.h"

#include "platform/engine/GameObject.h"
#include "state/GlobalConstant.h"

using namespace rifle;

RIFLEMAN_COMPONENT(TargetPlace);

void TargetPlace::Describe(TypeInfo<TargetPlace>& t) {
    t.field("C4Button", &TargetPlace::C4Button).field("id", &TargetPlace::id);
}

void TargetPlace::OnTriggerStay(GameObject* other) {
    if (!other || !other->CompareTag("Player") || GlobalConstant::isInC4State) return;
    if (GameObject* b = C4Button.get()) b->SetActive(true);
    GlobalConstant::c4pointId = id;
    GlobalConstant::isC4buttonPress = false;
}

void TargetPlace::OnTriggerExit(GameObject* other) {
    if (!other || !other->CompareTag("Player")) return;
    // Only the button is undone on leaving; c4pointId keeps this point's id.
    if (GameObject* b = C4Button.get()) b->SetActive(false);
}
