#pragma once
// The player: a capsule character on a physics body with its rotation held
// upright. Walks, sprints, crouches and jumps from InputControl, keeps to
// the ground on slopes up to slopeLimit, climbs steps up to stepOffset, slides along walls, and
// moves at the physics step (so frame rate changes nothing: no tunnelling at
// 30 or 144 fps). Carries the player's health and the two health read-outs.
//
// Every frame it also looks after the global time scale: while the scale is
// above 0 the physics step follows it (initial step × scale) and a scale
// that differs from 1 by more than 0.05 is pulled back towards 1 by
// 3 × (unscaled) frame time, all the way to 1. The worldFrozen hook stops
// all of this.

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeInfo.h"

namespace rifle {

class CapsuleCollider;
class InputControl;
class Rigidbody;
class Text;
class Transform;

class FPSPlayer : public Component {
public:
    // Health.
    float hitPoints = 100.0f;
    float maximumHitPoints = 100.0f;
    bool invulnerable = false;
    Ref<Text> healthText;        // the two read-outs: the nearest integer,
    Ref<Text> healthTextShadow;  // halves to the even neighbour

    // Movement (metres, seconds, degrees).
    float walkSpeed = 4.0f;
    float sprintSpeed = 6.5f;
    float crouchSpeed = 2.0f;
    float jumpSpeed = 5.0f;
    float acceleration = 30.0f;    // ground; a tenth of it in the air
    float standingHeight = 1.8f;
    float crouchHeight = 1.1f;
    float radius = 0.35f;
    float stepOffset = 0.4f;
    float slopeLimit = 45.0f;
    float eyeOffset = 0.15f;       // camera below the top of the capsule
    // Landing faster than this hurts (fallDamageSpeed 0: never).
    float fallDamageSpeed = 0.0f;
    float fallDamagePerSpeed = 10.0f;

    Ref<Transform> cameraTransform;  // the view; a child of the player
    Ref<InputControl> input;         // found on the object when unset

    // hitPoints below 1: nothing. Otherwise adds healAmt, capped at
    // maximumHitPoints, and updates the read-outs.
    void HealPlayer(float healAmt, bool isHungryThirsty);
    // A blow: below 1 hit point only clamps. Otherwise tells the
    // onPlayerAttacked hook, subtracts (unless invulnerable), clamps at 0,
    // updates the read-outs and tells onPlayerDamaged.
    void ApplyDamage(float damage, Ref<GameObject> attacker, bool isMeleeAttack);

    bool grounded() const { return grounded_; }
    bool crouched() const { return crouched_; }
    bool sprinting() const { return sprinting_; }
    Vec3 velocity() const;
    // The capsule's current height (between crouchHeight and standingHeight).
    float height() const { return currentHeight_; }
    // The player of the scene (the first active one), or null.
    static FPSPlayer* Find();

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    static void Describe(TypeInfo<FPSPlayer>& t);

private:
    void UpdateReadouts();
    void ManageTimeScale();
    void Move(float dt);
    void ResizeCapsule(float dt);
    bool ProbeGround(Vec3& normal, float& distance) const;
    void SlideAlongWalls(Vec3& wish) const;
    void TryStepUp(const Vec3& wishDir);

    Rigidbody* body_ = nullptr;
    CapsuleCollider* capsule_ = nullptr;
    float initialFixedStep_ = 0.02f;
    bool grounded_ = false;
    bool crouched_ = false;
    bool sprinting_ = false;
    bool jumpQueued_ = false;
    float currentHeight_ = 1.8f;
    float airSpeedY_ = 0;        // the fall speed before landing
    float jumpCooldown_ = 0;
};

}  // namespace rifle
