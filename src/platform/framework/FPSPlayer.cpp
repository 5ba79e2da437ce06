/*
 * Drives a capsule character on a physics body and keeps its hit points. Update runs with the
 * frames: it latches the jump press, eases the camera height and looks after the time scale.
 * FixedUpdate hands over to Move, which resizes the capsule, bends the wished velocity along
 * walls, probes the ground and then sets the body's velocity. grounded_, currentHeight_ and
 * jumpCooldown_ carry over between steps and shape the next probe. Awake has to run first, since
 * it finds or adds the body and the capsule and records the starting physics step.
 */
#include "platform/framework/FPSPlayer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/KeyValueStore.h"
#include "platform/engine/Time.h"
#include "platform/engine/TimeScale.h"
#include "platform/framework/Blast.h"
#include "platform/framework/FrameworkHooks.h"
#include "platform/framework/InputControl.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"

namespace rifle {

RIFLEMAN_COMPONENT(FPSPlayer);

namespace {
constexpr float kSkin = 0.08f;       // ground counts within this below the capsule
constexpr float kMaxFallSpeed = 30.0f;  // a step of 0.6 m at most: never through a floor
}

void FPSPlayer::Describe(TypeInfo<FPSPlayer>& t) {
    t.field("hitPoints", &FPSPlayer::hitPoints)
        .field("maximumHitPoints", &FPSPlayer::maximumHitPoints)
        .field("invulnerable", &FPSPlayer::invulnerable)
        .field("healthText", &FPSPlayer::healthText)
        .field("healthTextShadow", &FPSPlayer::healthTextShadow)
        .field("walkSpeed", &FPSPlayer::walkSpeed)
        .field("sprintSpeed", &FPSPlayer::sprintSpeed)
        .field("crouchSpeed", &FPSPlayer::crouchSpeed)
        .field("jumpSpeed", &FPSPlayer::jumpSpeed)
        .field("acceleration", &FPSPlayer::acceleration)
        .field("standingHeight", &FPSPlayer::standingHeight)
        .field("crouchHeight", &FPSPlayer::crouchHeight)
        .field("radius", &FPSPlayer::radius)
        .field("stepOffset", &FPSPlayer::stepOffset)
        .field("slopeLimit", &FPSPlayer::slopeLimit)
        .field("eyeOffset", &FPSPlayer::eyeOffset)
        .field("fallDamageSpeed", &FPSPlayer::fallDamageSpeed)
        .field("fallDamagePerSpeed", &FPSPlayer::fallDamagePerSpeed)
        .field("cameraTransform", &FPSPlayer::cameraTransform)
        .field("input", &FPSPlayer::input)
        .operation("HealPlayer", &FPSPlayer::HealPlayer)
        .operation("ApplyDamage", &FPSPlayer::ApplyDamage);
}

FPSPlayer* FPSPlayer::Find() { return FindObjectOfType<FPSPlayer>(); }

void FPSPlayer::Awake() {
    if (!input) input = GetComponent<InputControl>();
    body_ = GetComponent<Rigidbody>();
    // Without a body Move returns at once, so an object that lacks one is given one here, and
    // likewise a capsule.
    if (!body_) body_ = gameObject()->AddComponent<Rigidbody>();
    capsule_ = GetComponent<CapsuleCollider>();
    if (!capsule_) capsule_ = gameObject()->AddComponent<CapsuleCollider>();
    body_->SetConstraints(RigidbodyConstraints::FreezeRotation);
    body_->SetSleepThreshold(0);
    body_->SetDrag(0);
    capsule_->SetRadius(radius);
    capsule_->SetHeight(standingHeight);
    capsule_->SetCenter({0, 0, 0});
    currentHeight_ = standingHeight;
    // Kept as the fixed base for ManageTimeScale. Scaling the current step instead would shrink it
    // again on each frame of slow motion.
    initialFixedStep_ = Time::fixedDeltaTime;
    if (Hooks().onPlayerAwake) Hooks().onPlayerAwake(*this);
}

void FPSPlayer::OnDestroy() {
    if (Hooks().onPlayerDestroyed) Hooks().onPlayerDestroyed(*this);
}

void FPSPlayer::Start() {
    if (Hooks().onPlayerStart) Hooks().onPlayerStart(*this);
    // The game type picks the wave read-outs, shown only for type 2; no
    // mode of this game stores one, and this player has no wave read-outs.
    (void)Prefs().GetInt("Game Type", 0);
    UpdateReadouts();
}

// Zero until Awake has set the body.
Vec3 FPSPlayer::velocity() const { return body_ ? body_->velocity() : Vec3(0); }

void FPSPlayer::HealPlayer(float healAmt, bool /*isHungryThirsty*/) {
    if (hitPoints < 1.0f) return;
    hitPoints = std::min(hitPoints + healAmt, maximumHitPoints);
    UpdateReadouts();
}

void FPSPlayer::ApplyDamage(float damage, Ref<GameObject> attacker, bool /*isMeleeAttack*/) {
    // Below one hit point the player counts as dead, so neither hook hears of further blows.
    if (hitPoints < 1.0f) {
        hitPoints = std::clamp(hitPoints, 0.0f, maximumHitPoints);
        return;
    }
    if (Hooks().onPlayerAttacked) Hooks().onPlayerAttacked(*this, attacker.get());
    // invulnerable is read after the attacked hook, so a hook that sets it spares the player this
    // same blow. An invulnerable player still goes through both hooks.
    if (!invulnerable) hitPoints = std::max(0.0f, hitPoints - damage);
    UpdateReadouts();
    if (Hooks().onPlayerDamaged) Hooks().onPlayerDamaged(*this, hitPoints);
}

void FPSPlayer::UpdateReadouts() {
    // nearbyint rounds halves to the even neighbour in the default mode.
    if (!healthText && !healthTextShadow) return;
    // 2.5 shows as 2 and 3.5 as 4.
    std::string shown = std::to_string(static_cast<long>(std::nearbyint(hitPoints)));
    if (healthText) healthText->text = shown;
    if (healthTextShadow) healthTextShadow->text = shown;
}

void FPSPlayer::Update() {
    if (Hooks().worldFrozen && Hooks().worldFrozen()) return;
    ManageTimeScale();
    // Latched rather than read in Move, because a frame may pass without a physics step and the
    // press would be lost. Move clears it at its end, in the air too, so a press in mid-air does
    // not wait for the landing.
    if (input && input->jumpPress) jumpQueued_ = true;
    // The eyes follow a crouch smoothly; the capsule changes at once.
    if (cameraTransform) {
        Vec3 p = cameraTransform->localPosition();
        // With the default sizes the eyes sit at 0.9 - 0.15 = 0.75 above the centre when standing
        // and 0.55 - 0.15 = 0.40 when crouched.
        float eye = currentHeight_ * 0.5f - eyeOffset;
        // A frame of 1/60 s closes a fifth of the gap. The cap at 1 keeps frames longer than 1/12
        // s from overshooting.
        p.y += (eye - p.y) * std::min(1.0f, 12.0f * Time::deltaTime);
        cameraTransform->SetLocalPosition(p);
    }
}

void FPSPlayer::ManageTimeScale() {
    // A scale of 0 is a pause: pulling it up would end the pause, and the physics step would
    // become 0.
    if (Time::timeScale <= 0) return;
    TimeScale::SetPhysicsStep("player", initialFixedStep_ * Time::timeScale);
    // A scale within 0.05 of 1 is left alone (others may set one); a pull
    // that starts goes all the way, so the game never stays a little slow.
    float d = 1.0f - Time::timeScale;
    if (std::fabs(d) > 0.05f) {
        float step = 3.0f * Time::unscaledDeltaTime;
        float next = Time::timeScale + (d > 0 ? step : -step);
        // The second test stops an overshoot past 1 on a long frame. From 0.92 with a step of
        // 0.06, next is 0.98, which is within 0.05 and so becomes exactly 1.
        TimeScale::Set("player pull back to 1", std::fabs(1.0f - next) <= 0.05f || std::fabs(d) <= step ? 1.0f : next);
    }
}

bool FPSPlayer::ProbeGround(Vec3& normal, float& distance) const {
    RaycastHit hit;
    const Vec3 from = transform()->position();
    // Measured from the capsule's centre. Standing with the defaults it is 0.9 + 0.08 = 0.98 in
    // the air and 1.38 once grounded; the extra stepOffset keeps hold of the ground when walking
    // down steps, and Move then closes the gap.
    const float reach = currentHeight_ * 0.5f + kSkin + (grounded_ ? stepOffset : 0.0f);
    // Down the middle and round the rim, so a ledge under the edge still holds.
    const Vec3 offsets[] = {{0, 0, 0}, {radius * 0.7f, 0, 0}, {-radius * 0.7f, 0, 0}, {0, 0, radius * 0.7f}, {0, 0, -radius * 0.7f}};
    bool any = false;
    distance = reach;
    for (const Vec3& o : offsets) {
        if (!RaycastSkipping(from + o, {0, -1, 0}, reach, Physics::kDefaultRaycastLayers, transform(), hit)) continue;
        float cosLimit = std::cos(glm::radians(slopeLimit));
        // Ground steeper than slopeLimit does not count: at 45 degrees the normal's y must be at
        // least about 0.707.
        if (hit.normal.y < cosLimit) continue;
        // The nearest hit gives the normal and distance. The !any test accepts a first hit that
        // lies exactly at reach.
        if (hit.distance < distance || !any) {
            distance = hit.distance;
            normal = hit.normal;
        }
        any = true;
    }
    return any;
}

void FPSPlayer::ResizeCapsule(float /*dt*/) {
    bool wantCrouch = input && input->crouchHold;
    if (wantCrouch == crouched_) return;
    float target = wantCrouch ? crouchHeight : standingHeight;
    if (!wantCrouch) {
        // Stand up only with room above the head.
        RaycastHit hit;
        float need = standingHeight - currentHeight_;
        // Standing moves the centre up by half the growth, so the new top is at 0.35 + 0.9 = 1.25
        // above the present centre, just what the ray covers: 0.55 + 0.7. When blocked, crouched_
        // stays true and the next step tries again.
        if (RaycastSkipping(transform()->position(), {0, 1, 0}, currentHeight_ * 0.5f + need, Physics::kDefaultRaycastLayers,
                            transform(), hit))
            return;
    }
    // Keep the feet where they are.
    float delta = target - currentHeight_;
    // The position is the capsule's centre, so it moves by half the change: crouching from 1.8 to
    // 1.1 lowers it by 0.35.
    Vec3 p = body_->position();
    body_->SetPosition(p + Vec3(0, delta * 0.5f, 0));
    capsule_->SetHeight(target);
    currentHeight_ = target;
    crouched_ = wantCrouch;
}

// Lifts the body onto a low step with three rays. For a step 0.25 high and the defaults, the ray
// at 0.05 hits, the one at 0.42 passes over, and the one down from 0.42 travels 0.17, so the rise
// is 0.25.
void FPSPlayer::TryStepUp(const Vec3& wishDir) {
    float len = glm::length(wishDir);
    if (len < 1e-3f || stepOffset <= 0) return;
    Vec3 dir = wishDir / len;
    const Vec3 pos = transform()->position();
    const float footY = pos.y - currentHeight_ * 0.5f;
    RaycastHit hit;
    const float reach = radius + 0.15f;
    // Something at the ankles, nothing at step height: a step.
    if (!RaycastSkipping({pos.x, footY + 0.05f, pos.z}, dir, reach, Physics::kDefaultRaycastLayers, transform(), hit)) return;
    if (hit.normal.y > 0.3f) return;  // a slope, not a riser
    if (RaycastSkipping({pos.x, footY + stepOffset + 0.02f, pos.z}, dir, reach, Physics::kDefaultRaycastLayers, transform(), hit))
        return;
    Vec3 over = Vec3(pos.x, footY + stepOffset + 0.02f, pos.z) + dir * reach;
    if (!RaycastSkipping(over, {0, -1, 0}, stepOffset + 0.02f, Physics::kDefaultRaycastLayers, transform(), hit)) return;
    float rise = (over.y - hit.distance) - footY;
    // Level ground ahead is no step, and the small tolerance lets a step of exactly stepOffset
    // through despite rounding.
    if (rise <= 0.01f || rise > stepOffset + 0.001f) return;
    // Lifted a little above the tread and nudged forward, so the capsule comes down on the step
    // and not against its edge.
    body_->SetPosition(body_->position() + Vec3(0, rise + 0.01f, 0) + dir * 0.05f);
}

void FPSPlayer::SlideAlongWalls(Vec3& wish) const {
    const float len = glm::length(wish);
    if (len < 1e-3f) return;
    const Vec3 dir = wish / len;
    const Vec3 pos = transform()->position();
    const float footY = pos.y - currentHeight_ * 0.5f;
    RaycastHit hit;
    // A wall is what stands above step height: there only the push along
    // it remains, so the player slides rather than sticks. Lower things
    // are steps and keep the whole push for the step up.
    for (float y : {footY + stepOffset + 0.05f, pos.y}) {
        if (!RaycastSkipping({pos.x, y, pos.z}, dir, radius + 0.1f, Physics::kDefaultRaycastLayers, transform(), hit)) continue;
        // Loose things (rubble, crates) are pushed, not slid along.
        if (hit.rigidbody && !hit.rigidbody->isKinematic()) continue;
        Vec3 n(hit.normal.x, 0, hit.normal.z);
        if (hit.normal.y > 0.3f || glm::length(n) < 1e-3f) continue;
        n = glm::normalize(n);
        const float into = glm::dot(wish, n);
        // Only the part pointing into the wall is taken away: a wish of (3, 0, 3) against a normal
        // of (-1, 0, 0) has into = -3 and leaves (0, 0, 3). A wish leading away from the wall
        // stays whole.
        if (into < 0) wish -= n * into;
        return;
    }
}

void FPSPlayer::FixedUpdate() {
    if (Hooks().worldFrozen && Hooks().worldFrozen()) return;
    Move(Time::deltaTime);
}

void FPSPlayer::Move(float dt) {
    // The division by dt further down relies on this check.
    if (!body_ || dt <= 0) return;
    // First, because the speed choice and the rays below depend on crouched_ and currentHeight_.
    ResizeCapsule(dt);
    jumpCooldown_ = std::max(0.0f, jumpCooldown_ - dt);

    Vec2 in = input ? input->moveInput : Vec2(0);
    // Keeps a diagonal (1, 1) from being 1.41 times as fast, while a half-tilted stick still walks
    // slowly.
    if (glm::length(in) > 1.0f) in = glm::normalize(in);
    sprinting_ = input && input->sprintHold && !crouched_ && in.y > 0.1f;
    float speed = crouched_ ? crouchSpeed : (sprinting_ ? sprintSpeed : walkSpeed);
    Vec3 fwd = transform()->forward();
    fwd.y = 0;
    fwd = glm::length(fwd) > 1e-4f ? glm::normalize(fwd) : Vec3(0, 0, 1);
    Vec3 right = glm::cross(Vec3(0, 1, 0), fwd);
    Vec3 wish = (right * in.x + fwd * in.y) * speed;
    SlideAlongWalls(wish);

    Vec3 normal{0, 1, 0};
    float dist = 0;
    bool wasGrounded = grounded_;
    Vec3 v = body_->velocity();
    // During the cooldown the probe is skipped and normal and dist keep their defaults, which only
    // the grounded branch reads.
    bool onGround = jumpCooldown_ <= 0 && ProbeGround(normal, dist) && v.y <= 1.0f;
    if (onGround && !wasGrounded) {
        // Uses the speed stored by the last airborne step, as the contact may already have stopped
        // the body. With fallDamageSpeed 12 and 10 per speed, landing at 15 costs 30 hit points.
        float impact = -airSpeedY_;
        if (fallDamageSpeed > 0 && impact > fallDamageSpeed) ApplyDamage((impact - fallDamageSpeed) * fallDamagePerSpeed, nullptr, false);
    }
    grounded_ = onGround;

    if (grounded_) {
        // Gravity would drag a standing player down a slope; here the vertical speed is set by
        // hand.
        body_->SetUseGravity(false);
        // Along the ground, so slopes neither launch nor slow the player.
        Vec3 along = wish - normal * glm::dot(wish, normal);
        if (glm::length(along) > 1e-4f) along = glm::normalize(along) * glm::length(wish);
        Vec3 horiz = v;
        float rate = acceleration * dt;
        Vec3 delta = along - horiz;
        float dl = glm::length(delta);
        // With acceleration 30 and a step of 0.02 s the speed changes by at most 0.6, so reaching
        // a walk of 4 from rest takes seven steps. The first case also avoids dividing by a zero
        // dl.
        Vec3 nv = dl <= rate ? along : horiz + delta / dl * rate;
        // Stick to the ground: close the gap under the capsule within a step.
        float gap = dist - currentHeight_ * 0.5f;
        nv.y = along.y - std::max(0.0f, gap) / dt;
        if (jumpQueued_) {
            nv.y = jumpSpeed;
            // Leaving the ground at once shortens the next probe's reach, and the cooldown keeps
            // the ground from catching the player again for 0.15 s.
            grounded_ = false;
            jumpCooldown_ = 0.15f;
            body_->SetUseGravity(true);
        }
        body_->SetVelocity(nv);
        TryStepUp(wish * dt);
        airSpeedY_ = 0;
    } else {
        body_->SetUseGravity(true);
        Vec3 horiz{v.x, 0, v.z};
        Vec3 target{wish.x, 0, wish.z};
        float rate = acceleration * 0.1f * dt;
        Vec3 delta = target - horiz;
        float dl = glm::length(delta);
        Vec3 nh = dl <= rate ? target : horiz + delta / dl * rate;
        float vy = std::max(v.y, -kMaxFallSpeed);
        body_->SetVelocity({nh.x, vy, nh.z});
        airSpeedY_ = vy;
    }
    jumpQueued_ = false;
}

}  // namespace rifle
