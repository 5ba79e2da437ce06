/*
 * Drives smoke, fire and crash effects from the state of an explosive object. Update polls it each
 * frame: before detonation the hit points set the smoke, afterwards the wreck's effects take over.
 * `spun_` links the two halves, since collisions count only once the falling wreck has been set
 * turning.
 */
#include "effects/DamageEffects.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/framework/ExplosiveObject.h"
#include "platform/framework/Surface.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"

using namespace rifle;

RIFLEMAN_COMPONENT(DamageEffects);

void DamageEffects::Describe(TypeInfo<DamageEffects>& t) {
    t.field("explosive", &DamageEffects::explosive)
        .field("smoke", &DamageEffects::smoke)
        .field("fire", &DamageEffects::fire)
        .field("smokeFrom", &DamageEffects::smokeFrom)
        .field("smokeRateMin", &DamageEffects::smokeRateMin)
        .field("smokeRateMax", &DamageEffects::smokeRateMax)
        .field("crashSpin", &DamageEffects::crashSpin)
        .field("crashEffect", &DamageEffects::crashEffect)
        .field("crashed", &DamageEffects::crashed);
}

void DamageEffects::Start() {
    if (!explosive) explosive = GetComponent<ExplosiveObject>();
    // The hit points at this moment become the 100% that later damage is measured against; at 0 or
    // less, smoke before detonation stays off.
    if (ExplosiveObject* e = explosive.get()) fullHitPoints_ = e->hitPoints;
}

void DamageEffects::Update() {
    ExplosiveObject* e = explosive.get();
    if (!e) return;
    ParticleSystem* s = smoke.get();
    if (e->detonated()) {
        if (s) {
            s->rateOverTime = smokeRateMax;
            if (!s->isPlaying()) s->Play();
        }
        if (ParticleSystem* f = fire.get(); f && !f->isPlaying()) f->Play();
        // Retried each frame until the body is no longer kinematic, then done once, so physics is
        // free to change the spin afterwards.
        if (!spun_) {
            Rigidbody* body = GetComponent<Rigidbody>();
            if (body && !body->isKinematic()) {
                spun_ = true;
                // Degrees become radians, and the rotation carries the spin from the wreck's own
                // axes to world axes.
                body->SetAngularVelocity(transform()->rotation() * glm::radians(crashSpin));
            }
        }
        return;
    }
    if (!s || fullHitPoints_ <= 0) return;
    const float left = std::clamp(e->hitPoints / fullHitPoints_, 0.0f, 1.0f);
    if (left > smokeFrom) return;
    // Thin at the threshold, thickest with nothing left.
    const float worn = smokeFrom > 0 ? 1.0f - left / smokeFrom : 1.0f;
    // With the defaults and 35% left, worn is 1 - 0.35 / 0.7 = 0.5, giving 4 + 26 * 0.5 = 17
    // particles a second.
    s->rateOverTime = smokeRateMin + (smokeRateMax - smokeRateMin) * worn;
    if (!s->isPlaying()) s->Play();
}

void DamageEffects::OnCollisionEnter(const Collision& collision) {
    if (crashed || !spun_) return;
    // Not a character, nor debris flying about: the level standing still.
    if (!collision.gameObject || !collision.gameObject->GetComponentInParent<Surface>()) return;
    if (collision.rigidbody && !collision.rigidbody->isKinematic()) return;
    // Set before the effect is checked, so the first strike counts even with no effect to spawn.
    crashed = true;
    if (!crashEffect.valid()) return;
    const Vec3 at = collision.contacts.empty() ? transform()->position() : collision.contacts.front().point;
    Instantiate(crashEffect, at, QuatIdentity());
}
