/*
 * Hands a parachuting enemy from its fall to its own behaviour on the first contact with an object
 * tagged "scene". One trigger handler removes the parts that made it fall, enables the navigation
 * and combat components, switches the animation to landing and frees the enemy from the rig before
 * destroying the rig.
 */
#include "mission/ParachuteController.h"

#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/physics/Rigidbody.h"

using namespace rifle;

RIFLEMAN_COMPONENT(ParachuteController);

void ParachuteController::Describe(TypeInfo<ParachuteController>& t) {
    t.field("agent", &ParachuteController::agent)
        .field("ai", &ParachuteController::ai)
        .field("characterDamage", &ParachuteController::characterDamage)
        .field("npcAttack", &ParachuteController::npcAttack)
        .field("parachute", &ParachuteController::parachute)
        .field("collider", &ParachuteController::collider)
        .field("Enemy", &ParachuteController::Enemy);
}

void ParachuteController::OnTriggerEnter(GameObject* other) {
    Log::Info("isCollison");
    if (landed_ || !other || !other->CompareTag("scene")) return;
    landed_ = true;  // the rig goes at the end of the frame; a second touch must not land it twice
    if (Rigidbody* body = GetComponent<Rigidbody>()) Destroy(body);
    if (BoxCollider* c = collider.get()) Destroy(c);
    if (GameObject* p = parachute.get()) Destroy(p);
    if (NavMeshAgent* a = agent.get()) a->SetEnabled(true);
    if (AI* a = ai.get()) a->SetEnabled(true);
    if (CharacterDamage* d = characterDamage.get()) d->SetEnabled(true);
    if (NPCAttack* n = npcAttack.get()) n->SetEnabled(true);
    if (Transform* e = Enemy.get()) {
        // From hanging under the canopy to the landing's bent knees.
        if (Animator* anim = e->gameObject()->GetComponentInChildren<Animator>(true)) {
            anim->SetBool("Descent", false);
            anim->SetTrigger("Land");
        }
        // This has to happen before the rig is destroyed, since children go with their parent.
        // Passing true keeps the enemy where it touched down instead of reading its local position
        // as a world one.
        e->SetParent(nullptr, true);
    }
    Destroy(gameObject());
}
