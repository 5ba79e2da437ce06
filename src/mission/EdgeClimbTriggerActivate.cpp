/*
 * Enables the referenced collider when something enters; the entering object is not examined, and
 * an unset reference does nothing.
 */
#include "mission/EdgeClimbTriggerActivate.h"

using namespace rifle;

RIFLEMAN_COMPONENT(EdgeClimbTriggerActivate);

void EdgeClimbTriggerActivate::Describe(TypeInfo<EdgeClimbTriggerActivate>& t) {
    t.field("triggerToActivate", &EdgeClimbTriggerActivate::triggerToActivate);
}

void EdgeClimbTriggerActivate::OnTriggerEnter(GameObject*) {
    if (BoxCollider* c = triggerToActivate.get()) c->SetEnabled(true);
}
