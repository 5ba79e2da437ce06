/*
 * Forwards pointer down and pointer up to two bindable events, passing the object that carries
 * this component; neither is held back by an interactable check.
 */
#include "platform/ui/EventTrigger.h"

#include "platform/engine/GameObject.h"

namespace rifle {

RIFLEMAN_COMPONENT(EventTrigger);

void EventTrigger::Describe(TypeInfo<EventTrigger>& t) {
    t.field("onPointerDown", &EventTrigger::onPointerDown).field("onPointerUp", &EventTrigger::onPointerUp);
}

void EventTrigger::OnPointerDown(const PointerEvent&) { onPointerDown.Invoke(gameObject()); }
void EventTrigger::OnPointerUp(const PointerEvent&) { onPointerUp.Invoke(gameObject()); }

}  // namespace rifle
