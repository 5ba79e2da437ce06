/*
 * Applies a one-time blast from Start: it gathers the colliders in reach, plays a random sound,
 * then pushes the bodies found. Nothing runs after that.
 */
#include "effects/EFX_Explosion.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

using namespace rifle;

RIFLEMAN_COMPONENT(EFX_Explosion);

void EFX_Explosion::Describe(TypeInfo<EFX_Explosion>& t) {
    t.field("Force", &EFX_Explosion::Force).field("Radius", &EFX_Explosion::Radius).field("Sounds", &EFX_Explosion::Sounds);
}

void EFX_Explosion::Start() {
    const Vec3 centre = transform()->position();
    const float radius = static_cast<float>(Radius);
    // Every collider in reach, triggers too.
    std::vector<Collider*> colliders = Physics::OverlapSphere(centre, radius, Physics::kAllLayers, true);
    if (!Sounds.empty()) {
        // The upper bound is exclusive: three sounds give 0, 1 or 2.
        const int pick = Random::Range(0, static_cast<int>(Sounds.size()));
        AudioSource::PlayClipAtPoint(Sounds[static_cast<size_t>(pick)], centre);
    }
    for (Collider* c : colliders) {
        if (!c || !c->gameObject()) continue;
        // The body is looked up on the collider's own object, not its parents, and colliders
        // without one are passed over.
        if (Rigidbody* body = c->gameObject()->GetComponent<Rigidbody>())
            body->AddExplosionForce(static_cast<float>(Force), centre, radius, kUpwardsModifier, ForceMode::Force);
    }
}
