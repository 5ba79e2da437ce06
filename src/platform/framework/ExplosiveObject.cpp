/*
 * Counts damage down to a single detonation that may be delayed by a fuse. ApplyDamage arms the
 * object when its points run out, Update burns the fuse, and Detonate plays the effects, calls the
 * game's hook and then hands the damage to Blast. Two flags drive this: armed_ keeps later hits
 * from restarting the fuse, and detonated_ makes the explosion happen once.
 */
#include "platform/framework/ExplosiveObject.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/framework/Blast.h"
#include "platform/framework/FrameworkHooks.h"
#include "platform/framework/ObjectPool.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Slider.h"

namespace rifle {

RIFLEMAN_COMPONENT(ExplosiveObject);

void ExplosiveObject::Describe(TypeInfo<ExplosiveObject>& t) {
    t.field("hitPoints", &ExplosiveObject::hitPoints)
        .field("isheli", &ExplosiveObject::isheli)
        .field("uperfan", &ExplosiveObject::uperfan)
        .field("source", &ExplosiveObject::source)
        .field("heliexplosionSound", &ExplosiveObject::heliexplosionSound)
        .field("healthbarPannel", &ExplosiveObject::healthbarPannel)
        .field("heliHeatlh", &ExplosiveObject::heliHeatlh)
        .field("radius", &ExplosiveObject::radius)
        .field("explosionDamage", &ExplosiveObject::explosionDamage)
        .field("explosionForce", &ExplosiveObject::explosionForce)
        .field("detonationDelay", &ExplosiveObject::detonationDelay)
        .field("explosionPoolIndex", &ExplosiveObject::explosionPoolIndex)
        .field("destroyOnDetonate", &ExplosiveObject::destroyOnDetonate)
        .operation("ApplyDamage", &ExplosiveObject::ApplyDamage)
        .operation("Detonate", &ExplosiveObject::Detonate);
}

void ExplosiveObject::Start() {
    // The points held at start become the full length of the bar, so hitPoints must be set before
    // Start runs.
    if (isheli && heliHeatlh) {
        heliHeatlh->SetMaxValue(hitPoints);
        heliHeatlh->SetValueWithoutNotify(hitPoints);
    }
    // The helicopter's health bar shows while it flies; its detonation
    // hides it again.
    if (isheli && healthbarPannel) healthbarPannel->SetActive(true);
}

void ExplosiveObject::ApplyDamage(float damage) {
    if (detonated_) return;
    hitPoints -= damage;
    if (isheli && heliHeatlh) heliHeatlh->SetValueWithoutNotify(hitPoints);
    // With 40 points, two hits of 30 leave 10, then -20, and the second one arms it. A third hit
    // during the fuse still lowers hitPoints but leaves the countdown alone.
    if (hitPoints > 0 || armed_) return;
    armed_ = true;
    fuse_ = detonationDelay;
    // Without a delay the explosion happens inside this call, not on a later Update.
    if (fuse_ <= 0) Detonate();
}

void ExplosiveObject::Update() {
    if (!armed_ || detonated_) return;
    fuse_ -= Time::deltaTime;
    if (fuse_ <= 0) Detonate();
}

void ExplosiveObject::Detonate() {
    if (detonated_) return;
    // Set before the hook and the blast run, so a call back into Detonate or ApplyDamage from
    // either returns at once.
    detonated_ = true;
    armed_ = true;
    const Vec3 at = transform()->position();
    if (explosionPoolIndex >= 0 && ObjectPool::Instance && ObjectPool::Instance->Entry(explosionPoolIndex))
        ObjectPool::Instance->SpawnPooledObj(explosionPoolIndex, at, QuatIdentity());
    if (isheli) {
        if (uperfan)
            for (Renderer* r : uperfan->GetComponentsInChildren<Renderer>(true)) r->SetEnabled(false);
        if (source) {
            source->clip = heliexplosionSound;
            source->volume = 1.0f;
            source->loop = false;
            source->Play();
        }
        if (healthbarPannel) healthbarPannel->SetActive(false);
    }
    if (Hooks().onDetonated) Hooks().onDetonated(*this);
    // The position given as attackerPos is the blast's centre. No attackDir is set because Blast
    // works one out for each receiver.
    Blast(Blow{.damage = explosionDamage, .attackerPos = at, .attacker = lastAttacker.get(), .isPlayer = lastHitByPlayer,
               .bodyForce = explosionForce},
          radius, gameObject());
    if (destroyOnDetonate && !IsDestroyed()) Destroy(gameObject());
}

}  // namespace rifle
