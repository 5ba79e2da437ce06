/*
 * Turns the player's entry into the coinsBoxTrigger flag, which GamePlay::Update pays out and
 * clears, and destroys the chest if one is set.
 */
#include "mission/CoinsHandlers.h"

#include "platform/engine/GameObject.h"
#include "state/GlobalConstant.h"

using namespace rifle;

RIFLEMAN_COMPONENT(CoinsHandlers);

void CoinsHandlers::Describe(TypeInfo<CoinsHandlers>& t) { t.field("Chest", &CoinsHandlers::Chest); }

void CoinsHandlers::OnTriggerEnter(GameObject* other) {
    if (!other || !other->CompareTag("Player")) return;
    GlobalConstant::coinsBoxTrigger = true;
    if (GameObject* chest = Chest.get()) Destroy(chest);
}
