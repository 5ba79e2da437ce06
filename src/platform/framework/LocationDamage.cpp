/*
 * Passes a blow on a body part to the CharacterDamage of the AI that owns it. Awake fills in
 * aiComponent when it is unset, and ApplyDamage reads it through owner() at each blow, scales the
 * damage and adds the body to push.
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
        .operation("ApplyDamage", &LocationDamage::ApplyDamage);
}

void LocationDamage::Awake() {
    if (!aiComponent) aiComponent = GetComponentInParent<AI>();
}

AI* LocationDamage::owner() const { return aiComponent.get(); }

void LocationDamage::ApplyDamage(float damage, Vec3 attackDir, Vec3 attackerPos, Ref<GameObject> attacker, bool isPlayer,
                                 bool isExplosion) {
    AI* ai = owner();
    // The AI's own characterDamage reference wins; the component lookup is the fallback when that
    // is unset.
    CharacterDamage* cd = ai ? (ai->characterDamage ? ai->characterDamage.get() : ai->GetComponent<CharacterDamage>()) : nullptr;
    if (!cd) {
        Log::Error("LocationDamage on " + ObjectPath(gameObject()) +
                   ": the body part has no reference to its main AI component");
        return;
    }
    if (isPlayer) damage *= damageMultiplier;
    Rigidbody* body = GetComponent<Rigidbody>();
    // A collider may belong to a rigidbody on another object, so its attached body is used when
    // this object has none. body can still be null when passed on.
    if (!body)
        if (auto* c = GetComponent<Collider>()) body = c->attachedRigidbody();
    cd->ApplyDamage(damage, attackDir, attackerPos, attacker, isPlayer, isExplosion, body, bodyForce);
}

}  // namespace rifle
