/*
 * Registers each control set with the input system when enabled and removes it when disabled;
 * without an input system both do nothing.
 */
#include "platform/input/ControlSet.h"

#include "platform/input/InputSystem.h"

namespace rifle {

RIFLEMAN_COMPONENT(ControlSet);

void ControlSet::Describe(TypeInfo<ControlSet>& t) { t.field("name", &ControlSet::setName); }

void ControlSet::OnEnable() {
    if (InputSystem* s = GetSystem<InputSystem>()) s->Add(this);
}

void ControlSet::OnDisable() {
    if (InputSystem* s = GetSystem<InputSystem>()) s->Remove(this);
}

}  // namespace rifle
