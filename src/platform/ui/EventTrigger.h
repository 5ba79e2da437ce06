#pragma once
// Press and release bindings for a widget that acts while it is held (the
// C4 activation button): onPointerDown runs when a finger goes down on it,
// onPointerUp when that finger lifts.
//
//   {"type": "EventTrigger", "onPointerDown": [{"target": "/Mission", "component": "GamePlay", "operation": "C4buttonDown"}],
//                            "onPointerUp":   [{"target": "/Mission", "component": "GamePlay", "operation": "C4buttonUp"}]}

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/TypeInfo.h"
#include "platform/ui/PointerHandler.h"

namespace rifle {

class EventTrigger : public Component, public PointerHandler {
public:
    Event onPointerDown;
    Event onPointerUp;

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;

    static void Describe(TypeInfo<EventTrigger>& t);
};

}  // namespace rifle
