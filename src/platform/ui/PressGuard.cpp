/*
 * Times a hold from the latest enable, and answers for an object by walking up its parents.
 */
#include "platform/ui/PressGuard.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace rifle {

RIFLEMAN_COMPONENT(PressGuard);

void PressGuard::Describe(TypeInfo<PressGuard>& t) { t.field("seconds", &PressGuard::seconds); }

void PressGuard::OnEnable() { openedAt_ = Time::unscaledTime; }

// With seconds at 0.5, a panel enabled at 10.0 stops holding at 10.5; zero never holds.
bool PressGuard::Holding() const { return isActiveAndEnabled() && Time::unscaledTime - openedAt_ < static_cast<double>(seconds); }

bool PressGuard::Blocks(const GameObject* go) {
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (const PressGuard* g = t->gameObject()->GetComponent<PressGuard>(); g && g->Holding()) return true;
    return false;
}

}  // namespace rifle
