#pragma once
// `Deactive()` (for an animation event or a button) switches `Obj` off.

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/TypeInfo.h"

class DeActiveEvent : public rifle::Component {
public:
    rifle::Ref<rifle::GameObject> Obj;

    void Deactive();

    static void Describe(rifle::TypeInfo<DeActiveEvent>& t) {
        t.field("Obj", &DeActiveEvent::Obj).operation("Deactive", &DeActiveEvent::Deactive);
    }
};
