/*
 * Turns a hit on the pickup into a single heal. Start looks the player up through the main camera,
 * AddHealth heals and schedules DelayForDestroy, and that call removes the object.
 */
#include "mission/HealthAdd.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/framework/CameraControl.h"

using namespace rifle;

RIFLEMAN_COMPONENT(HealthAdd);

void HealthAdd::Describe(TypeInfo<HealthAdd>& t) {
    t.field("FPSPlayerComponent", &HealthAdd::FPSPlayerComponent)
        .operation("AddHealth", &HealthAdd::AddHealth)
        .operation("DelayForDestroy", &HealthAdd::DelayForDestroy);
}

void HealthAdd::Start() {
    // The player is the one the main camera's controller names.
    if (GameObject* p = CameraControl::MainPlayer()) FPSPlayerComponent = p->GetComponent<FPSPlayer>();
}

void HealthAdd::AddHealth() {
    if (used_) return;  // a second pellet of the same shot heals nothing more
    FPSPlayer* p = FPSPlayerComponent.get();
    if (!p) {
        Log::Error("HealthAdd on " + ObjectPath(gameObject()) + ": no player to heal");
        return;
    }
    // used_ is set only when a heal really happens, so a pickup hit at full health stays usable
    // and can heal on a later hit.
    if (p->hitPoints < p->maximumHitPoints) {
        p->HealPlayer(kHealAmount, false);
        used_ = true;
        Invoke("DelayForDestroy", kDestroyDelay);
    } else {
        Log::Info("Health Full ha");
    }
}

void HealthAdd::DelayForDestroy() { Destroy(gameObject()); }
