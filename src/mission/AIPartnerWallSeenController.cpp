/*
 * Sets followPlayer on the AI found from the entering NPC object; other objects are ignored and
 * nothing here clears it.
 */
#include "mission/AIPartnerWallSeenController.h"

#include "platform/engine/GameObject.h"
#include "platform/framework/AI.h"

using namespace rifle;

RIFLEMAN_COMPONENT(AIPartnerWallSeenController);

void AIPartnerWallSeenController::OnTriggerEnter(GameObject* other) {
    if (!other || !other->CompareTag("NPC")) return;
    if (AI* ai = other->GetComponentInParent<AI>()) ai->followPlayer = true;
}
