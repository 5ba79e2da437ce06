/*
 * Points a follow camera and switches sets of objects for an action shot. AactiveActionCam aims
 * the camera at a fixed point and swaps the object lists; ChangeTargetToEnemy turns it to the
 * targeted enemy, using CharacterOf to get from a body part to the whole character.
 */
#include "combat/ActionCamerReady.h"

#include "platform/framework/AI.h"
#include "platform/framework/CharacterDamage.h"
#include "platform/framework/LocationDamage.h"

using namespace rifle;

RIFLEMAN_COMPONENT(ActionCamerReady);

void ActionCamerReady::Describe(TypeInfo<ActionCamerReady>& t) {
    t.field("deactiveObjectList", &ActionCamerReady::deactiveObjectList)
        .field("activeObjectList", &ActionCamerReady::activeObjectList)
        .field("smothfollow", &ActionCamerReady::smothfollow)
        .field("camera1", &ActionCamerReady::camera1)
        .field("targetPoint", &ActionCamerReady::targetPoint)
        .field("enemyTargeted", &ActionCamerReady::enemyTargeted)
        .operation("AactiveActionCam", &ActionCamerReady::AactiveActionCam)
        .operation("ChangeTargetToEnemy", &ActionCamerReady::ChangeTargetToEnemy);
}

void ActionCamerReady::AactiveActionCam() {
    if (SmoothFollow* f = smothfollow.get()) {
        f->target = targetPoint;
        // Drops a look target left by an earlier ChangeTargetToEnemy, which would otherwise remain
        // set.
        f->lookTarget.reset();
    }
    // Deactivation runs first, so an object in both lists ends up active.
    for (const auto& go : deactiveObjectList)
        if (go) go->SetActive(false);
    for (const auto& go : activeObjectList)
        if (go) go->SetActive(true);
}

void ActionCamerReady::ChangeTargetToEnemy() {
    if (GameObject* c = camera1.get()) c->SetActive(true);
    if (SmoothFollow* f = smothfollow.get()) {
        f->target = enemyTargeted;
        // The camera follows the targeted part itself but looks at the character that owns it.
        f->lookTarget = CharacterOf(enemyTargeted.get());
    }
}

// Prefers the owner of a hit location, then the nearest CharacterDamage on the part or above it,
// and finally the part itself. A hit location without an owner falls through to the second step;
// only a null part gives null.
Transform* ActionCamerReady::CharacterOf(Transform* part) {
    if (!part) return nullptr;
    GameObject* go = part->gameObject();
    if (auto* loc = go->GetComponent<LocationDamage>())
        if (AI* ai = loc->owner()) return ai->transform();
    if (auto* body = go->GetComponentInParent<CharacterDamage>()) return body->transform();
    return part;
}
