/*
 * Casts a ray ahead of its transform each frame and strikes the live character it meets with a
 * blow marked as the player's, until a first collision switches the whole object off and so ends
 * the casting.
 */
#include "combat/ActionCamera.h"

#include "platform/engine/GameObject.h"
#include "platform/framework/AI.h"
#include "platform/framework/CharacterDamage.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

using namespace rifle;

RIFLEMAN_COMPONENT(ActionCamera);

void ActionCamera::Describe(TypeInfo<ActionCamera>& t) {
    t.field("damage", &ActionCamera::damage)
        .field("hitCheckDist", &ActionCamera::hitCheckDist)
        .field("velFactor", &ActionCamera::velFactor)
        .field("rayMask", &ActionCamera::rayMask);
}

void ActionCamera::Update() {
    Transform* t = transform();
    RaycastHit hit;
    // Reach grows with velFactor: hitCheckDist 2 and velFactor 0.5 give 2 + 2 * 3 * 0.5 = 5.
    float length = hitCheckDist + hitCheckDist * 3.0f * velFactor;
    if (!Physics::Raycast(t->position(), t->forward(), hit, length, rayMask)) return;
    auto* character = hit.gameObject->GetComponent<CharacterDamage>();
    auto* ai = hit.gameObject->GetComponent<AI>();
    // Both components must sit on the struck object itself; a hit on an object without them does
    // nothing.
    if (!character || !ai || !ai->enabled()) return;
    Vec3 from = Camera::main() ? Camera::main()->transform()->position() : t->position();
    character->ApplyDamage(Blow{.damage = damage, .attackDir = t->forward(), .attackerPos = from, .attacker = gameObject(),
                                .isPlayer = true});
}

void ActionCamera::OnCollisionEnter(const Collision&) { gameObject()->SetActive(false); }
