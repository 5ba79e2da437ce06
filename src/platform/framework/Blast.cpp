/*
 * Turns a blow, or an explosion, into damage on whatever component can take it. ReceiverOf
 * resolves an object to a receiver and Deliver passes the blow on. DealDamage runs that pair once
 * for a direct hit, while Blast runs it for the colliders a sphere query finds, scaling the blow
 * by distance. Blast remembers which receivers and bodies it has handled, so a character made of
 * many colliders is hurt once.
 */
#include "platform/framework/Blast.h"

#include <algorithm>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/framework/AI.h"
#include "platform/framework/CharacterDamage.h"
#include "platform/framework/ExplosiveObject.h"
#include "platform/framework/FPSPlayer.h"
#include "platform/framework/LocationDamage.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace rifle {

namespace {

// What takes a blow for an object: one of these, or a body part with its
// character.
struct Receiver {
    LocationDamage* part = nullptr;
    CharacterDamage* character = nullptr;
    ExplosiveObject* explosive = nullptr;
    FPSPlayer* player = nullptr;
    // Identity used to spot repeats within one blast. The body part is left out on purpose: an arm
    // and a leg of one character give the same key.
    const void* key() const {
        if (character) return character;
        if (explosive) return explosive;
        return player;
    }
};

Receiver ReceiverOf(GameObject* go) {
    Receiver r;
    if (!go) return r;
    if (auto* ld = go->GetComponent<LocationDamage>()) {
        // A body part ends the search even when no character is found through its owner.
        // DealDamage still hands the blow to such a part, but Blast skips it because its key is
        // null.
        r.part = ld;
        AI* ai = ld->owner();
        r.character = ai ? (ai->characterDamage ? ai->characterDamage.get() : ai->GetComponent<CharacterDamage>()) : nullptr;
        return r;
    }
    if ((r.character = go->GetComponentInParent<CharacterDamage>())) return r;
    if ((r.explosive = go->GetComponentInParent<ExplosiveObject>())) return r;
    r.player = go->GetComponentInParent<FPSPlayer>();
    return r;
}

// The blow to whatever r names (a body part goes to its character itself).
void Deliver(const Receiver& r, const Blow& b) {
    if (r.part) {
        r.part->ApplyDamage(b);
    } else if (r.character) {
        r.character->ApplyDamage(b);
    } else if (r.explosive) {
        r.explosive->lastAttacker = b.attacker;
        r.explosive->lastHitByPlayer = b.isPlayer;
        r.explosive->ApplyDamage(b.damage);
    } else if (r.player) {
        r.player->ApplyDamage(b.damage, b.attacker, false);
    }
}

}  // namespace

bool DealDamage(GameObject* hit, const Blow& blow) {
    Receiver r = ReceiverOf(hit);
    if (!r.part && !r.key()) return false;
    Blow b = blow;
    if (!r.part && r.character && !b.hitBody)
        if (auto* c = hit->GetComponent<Collider>()) b.hitBody = c->attachedRigidbody();
    Deliver(r, b);
    return true;
}

int Blast(const Blow& atCentre, float radius, const GameObject* exclude) {
    const Vec3 centre = atCentre.attackerPos;
    static std::vector<Collider*> found;
    static std::vector<const void*> done;
    static std::vector<Rigidbody*> pushed;
    Physics::OverlapSphere(centre, radius, found);
    done.clear();
    pushed.clear();
    int hurt = 0;
    // Copy out first: a blow can destroy colliders (a body removed, a barrel gone).
    static std::vector<Ref<Collider>> refs;
    refs.assign(found.begin(), found.end());
    for (const Ref<Collider>& ref : refs) {
        Collider* c = ref.get();
        if (!c) continue;
        GameObject* go = c->gameObject();
        // Skipped before the push as well as the damage, so an exploding object neither throws nor
        // hurts itself or its children.
        if (exclude && (go == exclude || go->transform()->IsChildOf(exclude->transform()))) continue;
        Rigidbody* body = c->attachedRigidbody();
        // The push comes before the receiver check, so loose bodies that take no damage still
        // move. A body with several colliders is pushed once.
        if (body && !body->isKinematic() && std::find(pushed.begin(), pushed.end(), body) == pushed.end()) {
            pushed.push_back(body);
            body->AddExplosionForce(atCentre.bodyForce, centre, radius, 1.0f, ForceMode::Impulse);
        }
        Receiver r = ReceiverOf(go);
        const void* key = r.key();
        if (!key || std::find(done.begin(), done.end(), key) != done.end()) continue;
        done.push_back(key);
        // The whole character takes the blast once, whichever part the sphere met first.
        r.part = nullptr;
        Component* owner = r.character ? static_cast<Component*>(r.character)
                           : r.explosive ? static_cast<Component*>(r.explosive) : static_cast<Component*>(r.player);
        Vec3 at = owner->transform()->position();
        float d = glm::length(at - centre);
        // Distance runs to the receiver's own origin, not to the collider touched. With radius 6
        // and damage 200, an origin 1.5 away gives 0.75 and 150 damage; one beyond 6 gives
        // nothing, even if its collider reaches inside.
        float falloff = radius > 0 ? std::clamp(1.0f - d / radius, 0.0f, 1.0f) : 1.0f;
        if (falloff <= 0) continue;
        Blow b = atCentre;
        b.damage = atCentre.damage * falloff;
        // At the very centre there is no direction to normalise, so the blow points straight up
        // instead of dividing by zero.
        b.attackDir = d > 1e-4f ? (at - centre) / d : Vec3(0, 1, 0);
        b.isExplosion = true;
        b.hitBody = body;
        Deliver(r, b);
        ++hurt;
    }
    // Hearing depends on each AI's own hearingRange, not on the blast radius, and doesn't add to
    // the returned count.
    for (AI* ai : AI::All())
        if (glm::length(ai->transform()->position() - centre) <= ai->hearingRange) ai->HearNoise(centre);
    return hurt;
}

}  // namespace rifle
