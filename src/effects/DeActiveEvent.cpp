/*
 * Switches the referenced object off on request; an unset reference does nothing.
 */
#include "effects/DeActiveEvent.h"

RIFLEMAN_COMPONENT(DeActiveEvent);

void DeActiveEvent::Deactive() {
    if (rifle::GameObject* go = Obj.get()) go->SetActive(false);
}
