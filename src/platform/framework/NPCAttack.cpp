/*
 * Fires an AI's gun in timed bursts and settles each round by a random roll. Update runs every
 * frame through a chain of early returns (AI off, hook refusal, reload, no target or not ready,
 * wait between rounds) and calls Shoot only when all of them let it pass. Shoot adds to rounds_
 * when a round really leaves, and Update compares that count to charge the magazine.
 */
#include "platform/framework/NPCAttack.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/framework/AI.h"
#include "platform/framework/Blast.h"
#include "platform/framework/FPSPlayer.h"
#include "platform/framework/FrameworkHooks.h"

namespace rifle {

RIFLEMAN_COMPONENT(NPCAttack);

void NPCAttack::Describe(TypeInfo<NPCAttack>& t) {
    t.field("damage", &NPCAttack::damage)
        .field("fireRate", &NPCAttack::fireRate)
        .field("burstLength", &NPCAttack::burstLength)
        .field("burstPause", &NPCAttack::burstPause)
        .field("accuracy", &NPCAttack::accuracy)
        .field("accuracyFullRange", &NPCAttack::accuracyFullRange)
        .field("accuracyHalfRange", &NPCAttack::accuracyHalfRange)
        .field("accuracyFloor", &NPCAttack::accuracyFloor)
        .field("range", &NPCAttack::range)
        .field("tauntInterval", &NPCAttack::tauntInterval)
        .field("magazineSize", &NPCAttack::magazineSize)
        .field("reloadTime", &NPCAttack::reloadTime)
        .field("fireSound", &NPCAttack::fireSound)
        .field("whizSounds", &NPCAttack::whizSounds)
        .field("missSpread", &NPCAttack::missSpread)
        .field("nearMiss", &NPCAttack::nearMiss)
        .field("tauntSound", &NPCAttack::tauntSound)
        .field("reloadSound", &NPCAttack::reloadSound)
        .field("audioSource", &NPCAttack::audioSource)
        .field("muzzle", &NPCAttack::muzzle)
        .field("muzzleFlash", &NPCAttack::muzzleFlash)
        .field("tracer", &NPCAttack::tracer)
        .field("ai", &NPCAttack::ai);
}

// With the defaults a target at 20 m gives a share of 1 - 0.5 * 10 / 20 = 0.75, so a chance of
// 0.55 * 0.75 = 0.41. The least span keeps the division valid when the two ranges are equal or
// swapped.
float NPCAttack::HitChance(float distance) const {
    if (distance <= accuracyFullRange) return accuracy;
    const float span = std::max(accuracyHalfRange - accuracyFullRange, 1e-3f);
    const float share = 1.0f - 0.5f * (distance - accuracyFullRange) / span;
    return accuracy * std::max(std::clamp(accuracyFloor, 0.0f, 1.0f), share);
}

void NPCAttack::Awake() {
    if (!ai) ai = GetComponent<AI>();
    if (!audioSource) audioSource = GetComponent<AudioSource>();
}

void NPCAttack::Update() {
    AI* mind = ai.get();
    // These two returns come before any clock moves, so a reload, a pause or a taunt wait stands
    // still while the AI is off or the hook refuses.
    if (!mind || !mind->isActiveAndEnabled()) return;
    if (Hooks().mayAttack && !Hooks().mayAttack(*mind)) return;
    const float dt = Time::deltaTime;
    GameObject* target = mind->target();
    // The clock advances only while there is both a clip and a target, as the addition comes last
    // in the condition.
    if (tauntSound && target && (tauntClock_ += dt) >= tauntInterval) {
        tauntClock_ = 0;
        if (audioSource) audioSource->PlayOneShot(tauntSound);
    }
    if (reloadClock_ > 0) {
        // A reload once begun runs to its end, target or not.
        if ((reloadClock_ -= dt) > 0) return;
        reloadClock_ = 0;
        spent_ = 0;
    }
    if (!target || !mind->readyToShoot()) {
        // Drops what is left of a wait, so the first frame with a ready AI and a target fires at
        // once, with a new burst.
        clock_ = std::min(clock_, 0.0f);
        inBurst_ = 0;
        return;
    }
    clock_ -= dt;
    if (clock_ > 0) return;
    const int before = rounds_;
    Shoot(target);
    // A target beyond range leaves rounds_ as it was, so no round is taken from the magazine.
    if (magazineSize > 0 && rounds_ > before && ++spent_ >= magazineSize) {
        // The magazine is empty: the burst ends with it.
        inBurst_ = 0;
        clock_ = 0;
        // Must be above 0 even for a reloadTime of 0: spent_ is cleared only when this clock runs
        // out.
        reloadClock_ = std::max(reloadTime, 1e-3f);
        if (Animator* a = mind->animator.get(); a && a->isActiveAndEnabled()) a->SetTrigger("Reload");
        if (audioSource && reloadSound) audioSource->PlayOneShot(reloadSound);
        return;
    }
    if (++inBurst_ >= burstLength) {
        inBurst_ = 0;
        clock_ = burstPause;
    } else {
        // A fireRate of 6 waits about 0.17 s; a rate of 0 or less waits burstPause instead of
        // dividing by it.
        clock_ = fireRate > 0 ? 1.0f / fireRate : burstPause;
    }
}

void NPCAttack::Shoot(GameObject* target) {
    // Without a muzzle the round starts just below eye height. Update has already returned if
    // there is no AI, so ai is set here.
    const Vec3 from = muzzle ? muzzle->position() : transform()->position() + Vec3(0, ai->eyeHeight - 0.1f, 0);
    const Vec3 at = target->transform()->position();
    const float d = glm::length(at - from);
    if (d > range) return;
    ++rounds_;
    if (audioSource && fireSound) audioSource->PlayOneShot(fireSound);
    if (Animator* a = ai ? ai->animator.get() : nullptr; a && a->isActiveAndEnabled()) a->SetTrigger("Fire");
    if (muzzleFlash.valid()) {
        Transform* at_ = muzzle ? muzzle.get() : transform();
        Instantiate(muzzleFlash, from, at_->rotation(), at_);
    }
    if (tracer.valid() && d > 1e-4f) Instantiate(tracer, from, QuatLookRotation((at - from) / d));
    const float chance = HitChance(d);
    if (const float roll = Random::value(); roll > chance) {
        // The miss's distance from the head follows the roll (no further draw
        // on the random numbers the fights hang on).
        if (whizSounds.empty() || !target->GetComponentInParent<FPSPlayer>()) return;
        // With a chance of 0.55 and missSpread 4, a roll of 0.6 passes 1.33 m off and is heard at
        // the default nearMiss; a roll of 0.7 passes 2 m off and is silent.
        const float off = missSpread * (0.25f + 0.75f * (roll - chance) / std::max(1e-4f, 1.0f - chance));
        if (off > nearMiss) return;
        const Vec3 head = at + Vec3(0, 0.7f, 0);
        // Sideways is level and square to the shot; a shot straight up or down has no such cross
        // product, so the x axis stands in.
        Vec3 side = glm::cross(d > 1e-4f ? (at - from) / d : Vec3(0, 0, 1), Vec3(0, 1, 0));
        side = glm::length(side) > 1e-4f ? glm::normalize(side) : Vec3(1, 0, 0);
        // The round count picks the clip and alternates the side it passes on.
        AudioSource::PlayClipAtPoint(whizSounds[rounds_ % whizSounds.size()], head + side * (rounds_ % 2 ? off : -off));
        return;
    }
    ++hits_;
    Vec3 dir = d > 1e-4f ? (at - from) / d : transform()->forward();
    DealDamage(target, Blow{.damage = damage, .attackDir = dir, .attackerPos = from, .attacker = gameObject(), .bodyForce = 1.0f});
}

}  // namespace rifle
