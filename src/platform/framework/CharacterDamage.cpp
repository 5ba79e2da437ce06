#include "platform/framework/CharacterDamage.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/framework/AI.h"
#include "platform/framework/EnemyHealthBar.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace rifle {

RIFLEMAN_COMPONENT(CharacterDamage);

void CharacterDamage::Describe(TypeInfo<CharacterDamage>& t) {
    t.field("hitPoints", &CharacterDamage::hitPoints)
        .field("maximumHitPoints", &CharacterDamage::maximumHitPoints)
        .field("onDie", &CharacterDamage::onDie)
        .field("healthBar", &CharacterDamage::healthBar)
        .field("removeTime", &CharacterDamage::removeTime)
        .field("dieSound", &CharacterDamage::dieSound)
        // Data names the blow's values in order.
        .operation("ApplyDamage", +[](CharacterDamage& self, float damage, Vec3 attackDir, Vec3 attackerPos,
                                      Ref<GameObject> attacker, bool isPlayer, bool isExplosion, Ref<Rigidbody> hitBody,
                                      float bodyForce) {
            self.ApplyDamage(Blow{.damage = damage, .attackDir = attackDir, .attackerPos = attackerPos,
                                  .attacker = attacker.get(), .isPlayer = isPlayer, .isExplosion = isExplosion,
                                  .hitBody = hitBody.get(), .bodyForce = bodyForce});
        });
}

void CharacterDamage::Start() {
    if (healthBar) {
        // Set first, because SetHealth divides by it.
        healthBar->maxValue = maximumHitPoints;
        healthBar->SetHealth(hitPoints);
    }
}

void CharacterDamage::ApplyDamage(const Blow& blow) {
    // The dead take no more blows, so a death is counted once.
    if (hitPoints <= 0) return;
    ++blows_;
    lastBlow_ = blow;
    hitPoints = std::max(0.0f, hitPoints - blow.damage);
    if (healthBar) healthBar->SetHealth(hitPoints);
    if (hitPoints > 0) {
        if (Hooks().onCharacterHurt) Hooks().onCharacterHurt(*this, blow);
        if (AI* ai = GetComponent<AI>()) ai->OnHurt(blow.attackerPos);
        return;
    }
    Die(blow);
}

void CharacterDamage::Die(const Blow& blow) {
    dead_ = true;
    // An animated body plays its death, falling away from the blow: forward
    // when struck from behind. A body with no death to play (or whose
    // animator is frozen, the last kill's) tips over as a whole.
    Animator* anim = GetComponentInChildren<Animator>(true);
    const bool animated = anim && anim->isActiveAndEnabled() && !anim->states().empty();
    if (animated) {
        const Vec3 flat{blow.attackDir.x, 0, blow.attackDir.z};
        anim->SetBool("DeathForward", glm::dot(flat, transform()->forward()) > 0);
    }
    if (Hooks().onCharacterDied) Hooks().onCharacterDied(*this, blow);
    onDie.Invoke(gameObject());
    if (IsDestroyed() || !gameObject()) return;
    if (AI* ai = GetComponent<AI>()) ai->OnDeath();
    if (dieSound) AudioSource::PlayClipAtPoint(dieSound, transform()->position());
    // The body is no longer something to shoot or aim at.
    for (Collider* c : gameObject()->GetComponentsInChildren<Collider>(true)) c->SetEnabled(false);
    if (healthBar) healthBar->gameObject()->SetActive(false);
    standing_ = transform()->rotation();
    Vec3 side = glm::cross(kVecUp, blow.attackDir);
    fallAxis_ = glm::length(side) > 1e-3f ? glm::normalize(side) : transform()->right();
    fall_ = animated ? 0.0f : 0.0001f;
    if (removeTime > 0) Destroy(gameObject(), removeTime);
}

void CharacterDamage::Update() {
    // The body tips over in half a second.
    if (!dead_ || fall_ <= 0 || fall_ >= 1) return;
    fall_ = std::min(1.0f, fall_ + Time::deltaTime * 2.0f);
    // Squaring makes the fall start slowly and speed up: after a quarter of a second fall_ is 0.5,
    // e is 0.25 and the tilt about 21 degrees.
    float e = fall_ * fall_;
    // Built from the saved standing pose each time, so rounding does not add up.
    transform()->SetRotation(QuatAngleAxis(85.0f * e, fallAxis_) * standing_);
}

}  // namespace rifle
