#pragma once
// One gun: hitscan shots with spread and damage falloff, or projectiles from
// the object pool; recoil; a magazine with reserve ammunition and reload;
// semi or full auto; shotgun pellets; a scope driven by the zoom slider.
// All tuning is designer data on the weapon's object.
//
// Each shot calls "FireDetection" after 2 s. Damage goes the framework's way:
// a LocationDamage on what was hit, else a CharacterDamage, an
// ExplosiveObject or the FPSPlayer on it or above it; a body is pushed.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Template.h"
#include "platform/engine/TypeInfo.h"
#include "platform/audio/AudioClip.h"

namespace rifle {

class Animator;
class AudioSource;
class InputControl;
class PlayerWeapons;
class Rigidbody;
class Transform;
struct RaycastHit;

class WeaponBehavior : public Component {
public:
    // Game components the framework only carries (set in the scene by the
    // object that holds them; the game's hooks use them). They read as the
    // holding object in scene files.
    Ref<Component> actionCamerReady;  // "ActionCamerReady"
    Ref<Component> cameraEffect;      // "CameraEffect"
    Ref<Rigidbody> targetRoot;
    int projectilePoolIndex = 0;      // 0: hitscan
    Ref<GameObject> sniperModel;
    Ref<GameObject> sniperhands;
    // The gun in hand's animator (the first below the weapon when unset):
    // Draw when brought out, Fire each shot, Reload, and Aim, Walk, Sprint.
    Ref<Animator> viewAnimator;
    float zoomDely = 0.5f;
    bool isScopeShow = false;
    bool isReloading = false;

    // Tuning.
    float fireRate = 8.0f;        // shots per second
    bool semiAuto = false;        // one shot per press
    float damage = 20.0f;         // per pellet
    float range = 300.0f;
    float falloffStart = 40.0f;   // full damage up to here
    float falloffEnd = 150.0f;    // minDamageFactor from here
    float minDamageFactor = 0.5f;
    float spread = 1.0f;          // degrees, the cone's half angle
    float scopedSpread = 0.1f;
    int pellets = 1;
    float force = 2.0f;           // impulse on a body hit
    float recoilPitch = 1.0f;     // degrees per shot
    float recoilYaw = 0.3f;       // random either way
    int bulletsPerClip = 30;
    int bulletsLeft = 30;         // in the magazine
    int ammo = 90;                // in reserve
    int maxAmmo = 180;
    float reloadTime = 2.0f;
    bool hasScope = false;
    bool cycleSelect = true;      // takes part in weapon cycling
    bool haveWeapon = true;       // carried
    float projectileSpeed = 60.0f;
    float holdMultiplier = 1.0f;          // scales a projectile's bonus damage
    float projectileVisibleDelay = 0.05f; // a projectile's mesh shows after this
    int hitMask = ~(1 << 2);      // layers a shot can hit
    AudioClipRef fireSound;
    AudioClipRef tailSound;  // the shot's echo off the world, started with it
    AudioClipRef reloadSound;
    AudioClipRef emptySound;
    Ref<AudioSource> audioSource;
    Ref<Transform> muzzle;
    // Effects: the flash (and shell) at the muzzle each shot, carried with
    // the gun; a tracer from the muzzle along the first pellet; the impact
    // comes from the scene's ImpactEffects by what the pellet hit.
    Template muzzleFlash;
    Template tracer;

    Ref<PlayerWeapons> weapons;   // found above when unset
    Ref<InputControl> input;

    // Tries one shot now, as a trigger pull would; false when refused
    // (halted, refused by mayFire, reloading, empty, too soon).
    bool Fire();
    // Starts a reload (false when full, no reserve or already reloading).
    bool StartReload();
    // The routines by name.
    Routine FireOneShot();
    Routine Reload();
    void FireDetection();

    // The scene-file side of actionCamerReady and cameraEffect: the object
    // that holds the component of that type.
    Ref<GameObject> actionCamerReadyObject() const;
    void SetActionCamerReadyObject(Ref<GameObject> go);
    Ref<GameObject> cameraEffectObject() const;
    void SetCameraEffectObject(Ref<GameObject> go);

    bool halted() const { return halted_; }
    float zoomFieldOfView() const { return zoomFov_; }
    int shotsFired() const { return shotsFired_; }
    // What the last hitscan pellet hit (null: nothing or gone).
    GameObject* lastHit() const { return lastHit_.get(); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeInfo<WeaponBehavior>& t);

private:
    void Halt();
    void Scope();
    void Animate();
    void AimRay();
    void Shot();
    void Hitscan(const Vec3& origin, const Vec3& dir);
    void Projectile(const Vec3& origin, const Quat& rot);
    Transform* ViewTransform() const;
    Vec3 SpreadDirection(const Vec3& forward) const;
    void ShotEffects(const Vec3& dir);

    bool halted_ = false;
    bool triggerWasDown_ = false;
    double nextShotTime_ = 0;
    float zoomFov_ = 60.0f;
    float baseFov_ = 60.0f;
    Ref<GameObject> lastHit_;
    Ref<class ImpactEffects> impacts_;  // the scene's, looked up once it is needed
    int shotsFired_ = 0;
    double lastTailAt_ = -1e9;  // unscaled time of the last tail: fast fire rings one tail at a time
    RoutineId fireRoutine_;
    RoutineId reloadRoutine_;
};

}  // namespace rifle
