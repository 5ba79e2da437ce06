/*
 * Runs a gun from trigger to impact. Update first asks whether the weapon is halted, then
 * refreshes the aim hook, the scope and the animator before it reads the trigger and the reload
 * key. An accepted Fire starts FireOneShot, whose Shot takes a round and sends each pellet through
 * Hitscan or Projectile. Reload moves rounds from reserve to magazine after a wait, and
 * isReloading blocks firing meanwhile. Hooks can veto shots, replace damage or adjust a
 * projectile.
 */
#include "platform/framework/WeaponBehavior.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/framework/AI.h"
#include "platform/framework/Blast.h"
#include "platform/framework/FPSPlayer.h"
#include "platform/framework/FrameworkHooks.h"
#include "platform/framework/ImpactEffects.h"
#include "platform/framework/InputControl.h"
#include "platform/framework/ObjectPool.h"
#include "platform/framework/PlayerWeapons.h"
#include "platform/framework/SmoothMouseLook.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/ui/Slider.h"

namespace rifle {

RIFLEMAN_COMPONENT(WeaponBehavior);

void WeaponBehavior::Describe(TypeInfo<WeaponBehavior>& t) {
    t.property("actionCamerReady", &WeaponBehavior::actionCamerReadyObject, &WeaponBehavior::SetActionCamerReadyObject)
        .property("cameraEffect", &WeaponBehavior::cameraEffectObject, &WeaponBehavior::SetCameraEffectObject)
        .field("targetRoot", &WeaponBehavior::targetRoot)
        .field("projectilePoolIndex", &WeaponBehavior::projectilePoolIndex)
        .field("sniperModel", &WeaponBehavior::sniperModel)
        .field("sniperhands", &WeaponBehavior::sniperhands)
        .field("viewAnimator", &WeaponBehavior::viewAnimator)
        .field("zoomDely", &WeaponBehavior::zoomDely)
        .field("isScopeShow", &WeaponBehavior::isScopeShow)
        .field("isReloading", &WeaponBehavior::isReloading)
        .field("fireRate", &WeaponBehavior::fireRate)
        .field("semiAuto", &WeaponBehavior::semiAuto)
        .field("damage", &WeaponBehavior::damage)
        .field("range", &WeaponBehavior::range)
        .field("falloffStart", &WeaponBehavior::falloffStart)
        .field("falloffEnd", &WeaponBehavior::falloffEnd)
        .field("minDamageFactor", &WeaponBehavior::minDamageFactor)
        .field("spread", &WeaponBehavior::spread)
        .field("scopedSpread", &WeaponBehavior::scopedSpread)
        .field("pellets", &WeaponBehavior::pellets)
        .field("force", &WeaponBehavior::force)
        .field("recoilPitch", &WeaponBehavior::recoilPitch)
        .field("recoilYaw", &WeaponBehavior::recoilYaw)
        .field("bulletsPerClip", &WeaponBehavior::bulletsPerClip)
        .field("bulletsLeft", &WeaponBehavior::bulletsLeft)
        .field("ammo", &WeaponBehavior::ammo)
        .field("maxAmmo", &WeaponBehavior::maxAmmo)
        .field("reloadTime", &WeaponBehavior::reloadTime)
        .field("hasScope", &WeaponBehavior::hasScope)
        .field("cycleSelect", &WeaponBehavior::cycleSelect)
        .field("haveWeapon", &WeaponBehavior::haveWeapon)
        .field("projectileSpeed", &WeaponBehavior::projectileSpeed)
        .field("holdMultiplier", &WeaponBehavior::holdMultiplier)
        .field("projectileVisibleDelay", &WeaponBehavior::projectileVisibleDelay)
        .field("hitMask", &WeaponBehavior::hitMask)
        .field("fireSound", &WeaponBehavior::fireSound)
        .field("tailSound", &WeaponBehavior::tailSound)
        .field("reloadSound", &WeaponBehavior::reloadSound)
        .field("emptySound", &WeaponBehavior::emptySound)
        .field("audioSource", &WeaponBehavior::audioSource)
        .field("muzzle", &WeaponBehavior::muzzle)
        .field("muzzleFlash", &WeaponBehavior::muzzleFlash)
        .field("tracer", &WeaponBehavior::tracer)
        .field("weapons", &WeaponBehavior::weapons)
        .field("input", &WeaponBehavior::input)
        .operation("Fire", &WeaponBehavior::Fire)
        .operation("StartReload", &WeaponBehavior::StartReload)
        .operation("FireOneShot", &WeaponBehavior::FireOneShot)
        .operation("Reload", &WeaponBehavior::Reload)
        .operation("FireDetection", &WeaponBehavior::FireDetection);
}

namespace {
Ref<GameObject> HolderOf(const Ref<Component>& c) { return c ? c->gameObject() : nullptr; }
// A null object gives null, which lets the setters clear their reference. An object without the
// named component throws and names itself, so a wrong link shows when it is set, not when it is
// first used.
Component* ComponentNamed(const Ref<GameObject>& go, const char* type) {
    if (!go) return nullptr;
    Component* c = go->GetComponent(std::string_view(type));
    if (!c) throw ValueError("object " + ObjectPath(go.get()) + " has no " + type);
    return c;
}
}  // namespace

Ref<GameObject> WeaponBehavior::actionCamerReadyObject() const { return HolderOf(actionCamerReady); }
void WeaponBehavior::SetActionCamerReadyObject(Ref<GameObject> go) { actionCamerReady = ComponentNamed(go, "ActionCamerReady"); }
Ref<GameObject> WeaponBehavior::cameraEffectObject() const { return HolderOf(cameraEffect); }
void WeaponBehavior::SetCameraEffectObject(Ref<GameObject> go) { cameraEffect = ComponentNamed(go, "CameraEffect"); }

void WeaponBehavior::Awake() {
    if (!weapons) weapons = GetComponentInParent<PlayerWeapons>();
    if (!viewAnimator) viewAnimator = GetComponentInChildren<Animator>(true);
    // Must follow the weapons lookup: the input comes from PlayerWeapons when there is one, and
    // from the parents only without it.
    if (!input) input = weapons ? weapons->input.get() : GetComponentInParent<InputControl>();
    if (!audioSource) audioSource = GetComponent<AudioSource>();
}

void WeaponBehavior::Start() {
    if (Hooks().onWeaponStart) Hooks().onWeaponStart(*this);
    // Read after the start hook, so a field of view the hook gives the main camera becomes the
    // unzoomed value Scope returns to. Without a main camera the default of 60 stays.
    if (Camera* cam = Camera::main()) baseFov_ = cam->fieldOfView;
}

// Shots, aim ray and fallback effects all start here: the player's camera first, then the main
// camera, and last the weapon's own transform, so the result does not depend on a player being
// present.
Transform* WeaponBehavior::ViewTransform() const {
    if (weapons && weapons->player && weapons->player->cameraTransform) return weapons->player->cameraTransform.get();
    if (Camera* cam = Camera::main()) return cam->transform();
    return const_cast<WeaponBehavior*>(this)->transform();
}

// Ends the gun's use for good: no method of this class sets halted_ back, so Fire and StartReload
// keep refusing even if the component is enabled again. Stopping a reload here moves no rounds,
// since Reload counts them only after its wait.
void WeaponBehavior::Halt() {
    if (fireRoutine_) StopCoroutine(fireRoutine_);
    if (reloadRoutine_) StopCoroutine(reloadRoutine_);
    fireRoutine_ = reloadRoutine_ = {};
    isReloading = false;
    halted_ = true;
    SetEnabled(false);
}

void WeaponBehavior::OnEnable() {
    // Brought out: the gun comes up into view.
    if (Animator* a = viewAnimator.get(); a && a->isActiveAndEnabled()) a->SetTrigger("Draw");
}

void WeaponBehavior::Animate() {
    // What the gun in hand does: aiming down the sights while the zoom is
    // held, walking or sprinting with the player, crouched with the player.
    Animator* a = viewAnimator.get();
    if (!a || !a->isActiveAndEnabled()) return;
    FPSPlayer* p = weapons && weapons->player ? weapons->player.get() : nullptr;
    const Vec3 v = p ? p->velocity() : Vec3(0);
    // Compares squared ground speed, so 0.25 means 0.5 m/s. Vertical speed is left out, and a
    // player in the air counts as not moving, which turns both Walk and Sprint off.
    const bool moving = p && p->grounded() && v.x * v.x + v.z * v.z > 0.25f;
    a->SetBool("Aim", input && input->zoomHold);
    a->SetBool("Sprint", moving && p->sprinting());
    a->SetBool("Walk", moving && !p->sprinting());
    a->SetBool("Crouch", p && p->crouched());
}

void WeaponBehavior::OnDisable() {
    // Put away mid-reload: the routine stops with the object, so does the reload.
    isReloading = false;
    // Dropping the handles matters as much as the flag: a gun brought out again must not hold ids
    // of routines that ended with the object.
    reloadRoutine_ = fireRoutine_ = {};
}

void WeaponBehavior::Update() {
    if (Hooks().weaponHalted && Hooks().weaponHalted(*this)) {
        Halt();
        return;
    }
    // Scope runs before Animate and Fire because it writes what they read: zoomHold drives the Aim
    // pose, and isScopeShow picks the spread of a shot fired this same frame.
    AimRay();
    Scope();
    Animate();
    if (!input) return;
    const bool down = input->fireHold;
    // Full auto calls Fire on each frame the trigger is held and leaves the pacing to
    // nextShotTime_. Semi auto passes only the frame where the trigger goes from up to down, so
    // triggerWasDown_ is updated after this test.
    if (down && (!semiAuto || !triggerWasDown_)) Fire();
    triggerWasDown_ = down;
    if (input->reloadPress) StartReload();
}

void WeaponBehavior::AimRay() {
    if (!Hooks().onAimRay) return;
    Transform* view = ViewTransform();
    Vec3 origin = view->position();
    FPSPlayer* p = weapons && weapons->player ? weapons->player.get() : nullptr;
    // Starts the ray nine tenths of the player-to-camera distance ahead, so with the camera 2 m
    // from the player's position it begins 1.8 m in front of the view. This passes over things
    // close to the camera, and the player's own transform is skipped as well.
    if (p) origin += view->forward() * (0.9f * glm::length(p->transform()->position() - view->position()));
    RaycastHit hit;
    if (RaycastSkipping(origin, view->forward(), Physics::kMaxRayLength, hitMask, p ? p->transform() : nullptr, hit))
        Hooks().onAimRay(*this, hit);
}

// Turns the slider into zoom state. At its lowest value everything resets, including the half
// second delay; above it the delay runs down in game time before the scope picture replaces the
// gun and hands. Without a slider nothing changes, the camera included.
void WeaponBehavior::Scope() {
    Slider* s = input ? input->zoomSliderValue.get() : nullptr;
    if (!s) return;
    const float v = s->value(), lo = s->minValue(), hi = s->maxValue();
    auto showModels = [&](bool on) {
        if (sniperModel) sniperModel->SetActive(on);
        if (sniperhands) sniperhands->SetActive(on);
    };
    if (v <= lo) {
        isScopeShow = false;
        zoomDely = 0.5f;
        showModels(true);
        input->zoomHold = false;
        zoomFov_ = baseFov_;
    } else {
        // A higher slider means a narrower view: with a maximum of 50, a value of 20 gives 40
        // degrees and the maximum gives 10, so the angle never falls below 10 while the value
        // stays in range.
        zoomFov_ = (hi - v) + 10.0f;
        zoomDely -= Time::deltaTime;
        // A reload drops the scope but not the zoom: the delay keeps running down, so once it has
        // passed the scope returns on the first update after the reload ends.
        if (zoomDely > 0 || isReloading) {
            isScopeShow = false;
            showModels(true);
        } else {
            isScopeShow = true;
            showModels(false);
            isReloading = false;
        }
        input->zoomHold = true;
    }
    if (Camera* cam = Camera::main()) cam->fieldOfView = isScopeShow ? zoomFov_ : baseFov_;
}

// The checks run from halted to empty, and a refused call leaves nextShotTime_ alone, so refusals
// never lengthen the wait. An empty magazine clicks and asks for a reload, yet still returns
// false.
bool WeaponBehavior::Fire() {
    if (halted_ || !isActiveAndEnabled()) return false;
    if (Hooks().mayFire && !Hooks().mayFire(*this)) return false;
    if (isReloading || Time::time < nextShotTime_) return false;
    if (bulletsLeft <= 0) {
        if (audioSource && emptySound) audioSource->PlayOneShot(emptySound);
        StartReload();
        return false;
    }
    // The next shot is timed from this one: at 8 shots a second, a shot at 1.000 allows the next
    // from 1.125. A rate of zero or less sets no wait and avoids dividing by zero.
    nextShotTime_ = Time::time + (fireRate > 0 ? 1.0 / fireRate : 0.0);
    fireRoutine_ = StartCoroutine(FireOneShot());
    return true;
}

Routine WeaponBehavior::FireOneShot() {
    // FireDetection is given by name, so renaming the method means changing this string and its
    // entry in Describe.
    Invoke("FireDetection", 2.0f);
    Shot();
    co_await WaitForSeconds(fireRate > 0 ? 1.0f / fireRate : 0.0f);
    fireRoutine_ = {};
}

void WeaponBehavior::FireDetection() {
    if (Hooks().onFireDetected) Hooks().onFireDetected(*this);
}

// The mayFire hook rules reloads as well as shots, so a game state that forbids firing also
// forbids reloading. isReloading is raised by the routine itself, not here.
bool WeaponBehavior::StartReload() {
    if (halted_ || isReloading || bulletsLeft >= bulletsPerClip || ammo <= 0 || !isActiveAndEnabled()) return false;
    if (Hooks().mayFire && !Hooks().mayFire(*this)) return false;
    reloadRoutine_ = StartCoroutine(Reload());
    return static_cast<bool>(reloadRoutine_);
}

Routine WeaponBehavior::Reload() {
    isReloading = true;
    if (Animator* a = viewAnimator.get(); a && a->isActiveAndEnabled()) a->SetTrigger("Reload");
    if (audioSource && reloadSound) audioSource->PlayOneShot(reloadSound);
    co_await WaitForSeconds(reloadTime);
    // Worked out after the wait, so an interrupted reload costs nothing and changes to the counts
    // meanwhile are respected. With 12 of 30 rounds left and 90 in reserve it takes 18; with only
    // 10 in reserve it takes 10, leaving 22 and 0.
    const int take = std::min(bulletsPerClip - bulletsLeft, ammo);
    if (take > 0) {
        bulletsLeft += take;
        ammo -= take;
    }
    isReloading = false;
    reloadRoutine_ = {};
}

// Offsets the forward vector by a random point on a disc one unit ahead, whose radius is the
// tangent of the half angle. One degree gives about 0.0175, or some 1.75 m off at 100 m. A cone of
// zero or less returns the direction unchanged.
Vec3 WeaponBehavior::SpreadDirection(const Vec3& forward) const {
    const float cone = isScopeShow ? scopedSpread : spread;
    if (cone <= 0) return forward;
    // Uniform over the cone's disc.
    Vec2 d = Random::insideUnitCircle() * std::tan(glm::radians(cone));
    // Near straight up or down the world up axis is almost parallel to the view, and the cross
    // product would be too short to normalize, so the right axis stands in.
    Vec3 up = std::fabs(forward.y) < 0.99f ? kVecUp : kVecRight;
    Vec3 r = glm::normalize(glm::cross(up, forward));
    Vec3 u = glm::cross(forward, r);
    return glm::normalize(forward + r * d.x + u * d.y);
}

void WeaponBehavior::Shot() {
    // Takes the round without checking, so the caller must know there is one; Fire tests
    // bulletsLeft before starting the routine.
    --bulletsLeft;
    ++shotsFired_;
    if (Animator* a = viewAnimator.get(); a && a->isActiveAndEnabled()) a->SetTrigger("Fire");
    if (audioSource && fireSound) audioSource->PlayOneShot(fireSound);
    // At 8 shots a second and normal time scale, shots come 0.125 s apart, so about every second
    // one starts a tail.
    if (audioSource && tailSound && Time::unscaledTime - lastTailAt_ >= 0.25) {
        audioSource->PlayOneShot(tailSound, 0.6f);
        lastTailAt_ = Time::unscaledTime;
    }
    Transform* view = ViewTransform();
    const Vec3 origin = view->position();
    const Vec3 fwd = view->forward();
    // A pellet count below one still fires once. Flash and tracer belong to the first pellet alone
    // and share its spread direction, so the tracer flies where that pellet goes. Pooled
    // projectiles leave along the view without spread.
    for (int i = 0; i < std::max(1, pellets); ++i) {
        if (projectilePoolIndex == 0) {
            const Vec3 dir = SpreadDirection(fwd);
            if (i == 0) ShotEffects(dir);
            Hitscan(origin, dir);
        } else {
            if (i == 0) ShotEffects(fwd);
            Projectile(origin + fwd * 0.6f, view->rotation());
        }
    }
    // Added after the loop, so the kick moves the next shot's aim and not this one's pellets. Yaw
    // is drawn between minus and plus recoilYaw.
    if (weapons && weapons->look) weapons->look->AddRecoil(recoilPitch, Random::Range(-recoilYaw, recoilYaw));
    for (AI* ai : AI::All())
        if (glm::length(ai->transform()->position() - origin) <= ai->hearingRange) ai->HearNoise(origin);
}

void WeaponBehavior::Hitscan(const Vec3& origin, const Vec3& dir) {
    FPSPlayer* p = weapons && weapons->player ? weapons->player.get() : nullptr;
    RaycastHit hit;
    if (!RaycastSkipping(origin, dir, range, hitMask, p ? p->transform() : nullptr, hit)) return;
    lastHit_ = hit.gameObject;
    if (!impacts_) impacts_ = ImpactEffects::Find();
    if (ImpactEffects* fx = impacts_.get()) fx->Spawn(hit);
    // A hook that returns true takes over the hit: falloff, damage and push are skipped, but the
    // impact effect and lastHit_ are already set.
    if (Hooks().onHitscanHit && Hooks().onHitscanHit(*this, hit)) return;
    float f = 1.0f;
    if (hit.distance > falloffStart) {
        // With the defaults a hit at 95 m is halfway from 40 to 150, so f is 1 - 0.5 * 0.5 = 0.75
        // and 20 damage becomes 15. The small minimum keeps the division valid when both distances
        // are equal; damage then drops to the lowest factor almost at once.
        float span = std::max(1e-3f, falloffEnd - falloffStart);
        f = 1.0f - (1.0f - minDamageFactor) * std::clamp((hit.distance - falloffStart) / span, 0.0f, 1.0f);
    }
    DealDamage(hit.gameObject, Blow{.damage = damage * f, .attackDir = dir, .attackerPos = origin,
                                    .attacker = p ? p->gameObject() : gameObject(), .isPlayer = true, .bodyForce = force});
    if (hit.rigidbody && !hit.rigidbody->isKinematic())
        hit.rigidbody->AddForceAtPosition(dir * force, hit.point, ForceMode::Impulse);
}

void WeaponBehavior::ShotEffects(const Vec3& dir) {
    Transform* at = muzzle ? muzzle.get() : ViewTransform();
    // Without a muzzle the effects start 0.6 m ahead of the view, the same offset projectiles use.
    // The flash is parented so it moves with the gun, while the tracer is left free in the world.
    const Vec3 from = muzzle ? at->position() : at->position() + at->forward() * 0.6f;
    // The flash takes the muzzle's layer, so the camera that draws the gun
    // in hand draws it with the gun.
    if (muzzleFlash.valid())
        if (GameObject* flash = Instantiate(muzzleFlash, from, at->rotation(), at)) SetLayerRecursively(flash, at->gameObject()->layer);
    if (tracer.valid()) Instantiate(tracer, from, QuatLookRotation(dir));
}

void WeaponBehavior::Projectile(const Vec3& origin, const Quat& rot) {
    ObjectPool* pool = ObjectPool::Instance;
    if (!pool) {
        Log::Error("WeaponBehavior on " + ObjectPath(gameObject()) + ": no object pool for projectile " +
                   std::to_string(projectilePoolIndex));
        return;
    }
    Ref<GameObject> shot = pool->SpawnPooledObj(projectilePoolIndex, origin, rot);
    if (!shot) return;
    // The projectile never meets the shooter's own body.
    if (int layer = Engine::Get().LayerFromName("Bullets"); layer >= 0) SetLayerRecursively(shot.get(), layer);
    // Runs before the speed is set, so a hook can launch the projectile its own way: a body that
    // already moves, or is kinematic, keeps what it has, and only one at rest gets
    // projectileSpeed.
    if (Hooks().onProjectileFired) Hooks().onProjectileFired(*this, shot.get());
    if (auto* b = shot->GetComponent<Rigidbody>(); b && !b->isKinematic() && b->velocity() == Vec3(0))
        b->SetVelocity(rot * kVecForward * projectileSpeed);
}

}  // namespace rifle
