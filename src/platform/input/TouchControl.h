#pragma once
// What the on-screen controls (TouchButton, TouchJoystick) share: they join
// the input system while enabled, let go of their finger when switched off
// (Self::Release), and take part only while they and their control set (if
// any) are live.

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/input/ControlSet.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/PointerHandler.h"

namespace rifle {

template <class Self>
class TouchControl : public Component, public PointerHandler {
public:
    // Taking part now: enabled and active, and its control set (if any) too.
    bool IsLive() const {
        if (!isActiveAndEnabled()) return false;
        ControlSet* s = set_.get();
        return !s || s->IsActive();
    }

    void OnEnable() override {
        set_ = GetComponentInParent<ControlSet>();
        if (InputSystem* s = GetSystem<InputSystem>()) s->Add(static_cast<Self*>(this));
    }
    void OnDisable() override {
        // A hidden control must not stay held.
        static_cast<Self*>(this)->Release();
        if (InputSystem* s = GetSystem<InputSystem>()) s->Remove(static_cast<Self*>(this));
    }

private:
    Ref<ControlSet> set_;
};

}  // namespace rifle
