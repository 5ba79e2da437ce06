/*
 * Each pointer override wraps its own call in a lambda, and Relay runs that on the enabled
 * handlers in the subtree of each active target, passing the event on unchanged.
 */
#include "platform/ui/PointerRelay.h"

#include "platform/engine/GameObject.h"

namespace rifle {

RIFLEMAN_COMPONENT(PointerRelay);

void PointerRelay::Describe(TypeInfo<PointerRelay>& t) { t.field("targets", &PointerRelay::targets); }

template <class F>
void PointerRelay::Relay(F&& f) {
    for (const Ref<GameObject>& ref : targets) {
        GameObject* go = ref.get();
        if (!go || !go->activeInHierarchy()) continue;
        // Every handler under the target (a stand and the gun on it).
        for (Component* c : go->GetComponentsInChildren<Component>()) {
            // PointerHandler is a base separate from Component, so a cross-cast finds it; null
            // means this component takes no pointer events.
            auto* h = dynamic_cast<PointerHandler*>(c);
            // Skipping itself keeps a relay that sits inside its own target's subtree from calling
            // itself without end.
            if (h && h != this && c->isActiveAndEnabled()) f(*h);
        }
    }
}

void PointerRelay::OnPointerDown(const PointerEvent& e) { Relay([&](PointerHandler& h) { h.OnPointerDown(e); }); }
void PointerRelay::OnPointerUp(const PointerEvent& e) { Relay([&](PointerHandler& h) { h.OnPointerUp(e); }); }
void PointerRelay::OnPointerClick(const PointerEvent& e) { Relay([&](PointerHandler& h) { h.OnPointerClick(e); }); }
void PointerRelay::OnBeginDrag(const PointerEvent& e) { Relay([&](PointerHandler& h) { h.OnBeginDrag(e); }); }
void PointerRelay::OnDrag(const PointerEvent& e) { Relay([&](PointerHandler& h) { h.OnDrag(e); }); }
void PointerRelay::OnEndDrag(const PointerEvent& e) { Relay([&](PointerHandler& h) { h.OnEndDrag(e); }); }

}  // namespace rifle
