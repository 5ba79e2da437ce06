/*
 * Turns a blow that landed on one body part into a blow to the whole character. Awake settles
 * which AI owns the part, and ApplyDamage adjusts a copy of the blow and hands it to that AI's
 * CharacterDamage. The operation registered for data builds a Blow from plain values and takes the
 * same path.
 */
#include "platform/framework/LocationDamage.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/framework/AI.h"
#include "platform/framework/CharacterDamage.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace rifle {

RIFLEMAN_COMPONENT(LocationDamage);

void LocationDamage::Describe(TypeInfo<LocationDamage>& t) {
    t.field("damageMultiplier", &LocationDamage::damageMultiplier)
        .field("bodyForce", &LocationDamage::bodyForce)
        .field("aiComponent", &LocationDamage::aiComponent)
        // Data names the blow's values in order.
        .operation("ApplyDamage", +[](LocationDamage& self, float damage, Vec3 attackDir, Vec3 attackerPos,
                                      Ref<GameObject> attacker, bool isPlayer, bool isExplosion) {
            self.ApplyDamage(Blow{.damage = damage, .attackDir = attackDir, .attackerPos = attackerPos,
                                  .attacker = attacker.get(), .isPlayer = isPlayer, .isExplosion = isExplosion});
        });
}

void LocationDamage::Awake() {
    if (!aiComponent) aiComponent = GetComponentInParent<AI>();
}

AI* LocationDamage::owner() const { return aiComponent.get(); }

void LocationDamage::ApplyDamage(const Blow& blow) {
    AI* ai = owner();
    // The AI's characterDamage reference comes first; the component on the AI's own object is the
    // fallback.
    CharacterDamage* cd = ai ? (ai->characterDamage ? ai->characterDamage.get() : ai->GetComponent<CharacterDamage>()) : nullptr;
    if (!cd) {
        Log::Error("LocationDamage on " + ObjectPath(gameObject()) +
                   ": the body part has no reference to its main AI component");
        return;
    }
    Blow b = blow;
    // With a multiplier of 2.5 a player's 20 becomes 50, while another attacker's 20 stays 20.
    if (b.isPlayer) b.damage *= damageMultiplier;
    // The part's own Rigidbody is preferred to its collider's; the body the blow came with is
    // dropped either way.
    b.hitBody = GetComponent<Rigidbody>();
    if (!b.hitBody)
        if (auto* c = GetComponent<Collider>()) b.hitBody = c->attachedRigidbody();
    b.bodyForce = bodyForce;
    cd->ApplyDamage(b);
}

}  // namespace rifle
