/*
 * Registers a group of on-screen controls with InputSystem while enabled and hides its graphics
 * when touch is not in use. hidden_ doubles as the state: empty means shown. Update compares that
 * with the device and calls Show only on a difference.
 */
#include "platform/input/ControlSet.h"

#include "platform/engine/GameObject.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Graphic.h"

namespace rifle {

RIFLEMAN_COMPONENT(ControlSet);

void ControlSet::Describe(TypeInfo<ControlSet>& t) { t.field("name", &ControlSet::setName); }

void ControlSet::OnEnable() {
    if (InputSystem* s = GetSystem<InputSystem>()) s->Add(this);
}

void ControlSet::OnDisable() {
    if (InputSystem* s = GetSystem<InputSystem>()) s->Remove(this);
}

void ControlSet::Update() {
    InputSystem* s = GetSystem<InputSystem>();
    // Without an InputSystem the set counts as touched and stays drawn.
    const bool touch = !s || s->touchInUse();
    if (touch != shown()) Show(touch);
}

void ControlSet::Show(bool on) {
    if (on) {
        for (const Ref<Component>& c : hidden_)
            if (Component* g = c.get()) g->SetEnabled(true);
        hidden_.clear();
        return;
    }
    // Hidden sets keep what they switched off, to switch back exactly those.
    for (Graphic* g : gameObject()->GetComponentsInChildren<Graphic>(true))
        if (g->enabled()) {
            g->SetEnabled(false);
            hidden_.emplace_back(g);
        }
}

}  // namespace rifle
