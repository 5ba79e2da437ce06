#pragma once
// The points where a game may bend the first-person framework, and nothing
// else. Each hook is optional: with nothing installed the framework does its
// plain behaviour (noted on each line), so the framework runs and is tested
// without any game. A game installs its hooks once per engine (for this game:
// src/combat/GameHooks.cpp) and clears them when the engine goes.
//
// Hooks run on the main thread, inside the framework's own callbacks: they
// must not destroy the component they are handed.

#include <functional>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/framework/Blow.h"

namespace rifle {

class AI;
class CharacterDamage;
class ExplosiveObject;
class FPSPlayer;
class GameObject;
class InputControl;
class PlayerWeapons;
class Rigidbody;
class WeaponBehavior;
struct RaycastHit;

struct FrameworkHooks {
    // --- characters (enemies and the partner) ---
    // A blow that hurt a character without killing it. Plain: nothing.
    std::function<void(CharacterDamage&, const Blow&)> onCharacterHurt;
    // A character died; called exactly once per death, before its onDie
    // event and the framework's own death handling. Plain: nothing.
    std::function<void(CharacterDamage&, const Blow&)> onCharacterDied;

    // --- the player ---
    // The player component woke / is being destroyed. Plain: nothing.
    std::function<void(FPSPlayer&)> onPlayerAwake;
    std::function<void(FPSPlayer&)> onPlayerDestroyed;
    // The player component started. Plain: nothing.
    std::function<void(FPSPlayer&)> onPlayerStart;
    // The player is about to take a blow (alive, before blocking and the
    // subtraction); attacker may be null. Plain: nothing.
    std::function<void(FPSPlayer&, GameObject* attacker)> onPlayerAttacked;
    // The player's hit points after a blow was subtracted. Plain: nothing.
    std::function<void(FPSPlayer&, float hitPointsAfter)> onPlayerDamaged;

    // The world is held still for a scripted shot: the player's update does
    // nothing (and leaves the time scale alone), weapons stop for good and
    // enemy models freeze. Plain: never.
    std::function<bool()> worldFrozen;

    // --- weapons ---
    // Weapon indices the player owns, in the order they were added. Plain:
    // every weapon of the set.
    std::function<std::vector<int>()> ownedWeapons;
    // The weapon index to start with. Plain: PlayerWeapons::firstWeapon as
    // set in the scene.
    std::function<int()> startWeapon;
    // The grenade stock: read when the weapon set starts (grenadesAtStart),
    // then read and written through grenadesLeft / setGrenadesLeft, so that
    // the game can top it up. Plain: PlayerWeapons::grenadeStock.
    std::function<int()> grenadesAtStart;
    std::function<int()> grenadesLeft;
    std::function<void(int)> setGrenadesLeft;
    // The grenade button was pressed with no grenade left. Plain: nothing.
    std::function<void(PlayerWeapons&)> onGrenadesFinished;
    // Whether the grenade button does anything now (a throw, or the
    // grenades-finished call). Plain: always.
    std::function<bool(const PlayerWeapons&)> mayThrowGrenade;

    // A weapon component started. Plain: nothing.
    std::function<void(WeaponBehavior&)> onWeaponStart;
    // Firing is refused while this says no. Plain: always allowed.
    std::function<bool(const WeaponBehavior&)> mayFire;
    // The weapon stops for good: its firing and reload routines end and the
    // component disables itself for the rest of the scene. Checked first in
    // every weapon update. Plain: never.
    std::function<bool(const WeaponBehavior&)> weaponHalted;
    // "FireDetection" ran on a weapon, 2 s after a shot. Plain: nothing.
    std::function<void(WeaponBehavior&)> onFireDetected;
    // The current weapon's aim ray (from the camera, straight ahead, no
    // length limit) hit something this frame. Only cast while installed.
    std::function<void(WeaponBehavior&, const RaycastHit&)> onAimRay;
    // A hitscan shot hit something. Return true when the game took the hit
    // itself and the framework must not damage it. Plain: false.
    std::function<bool(WeaponBehavior&, const RaycastHit&)> onHitscanHit;
    // A projectile was taken from the pool and placed for a shot (after the
    // framework made it ignore the player's body). Plain: nothing.
    std::function<void(WeaponBehavior&, GameObject* projectile)> onProjectileFired;

    // --- enemies and the partner ---
    // An AI component started. Plain: nothing.
    std::function<void(AI&)> onAIStart;
    // The line of sight to the target is clear: may the AI mark it visible?
    // Plain: yes.
    std::function<bool(const AI&)> maySeeTarget;
    // Enemy shooting and taunts happen only while this says yes. Plain: yes.
    std::function<bool(const AI&)> mayAttack;

    // --- explosives ---
    // An explosive detonated (once per object). Plain: nothing.
    std::function<void(ExplosiveObject&)> onDetonated;

    // --- input ---
    // While true the look axes are not added and fire is not pressed (the
    // mobile branch only). Plain: false.
    std::function<bool(const InputControl&)> lookAndFireBlocked;
    // The health-kit button latch of the previous frame is being cleared
    // (the mobile branch only). Plain: nothing.
    std::function<void(InputControl&)> onHealthKitLatchCleared;

    // --- look ---
    // The look sensitivity to start with. Plain: SmoothMouseLook::sensitivity.
    std::function<float()> lookSensitivity;
};

// The hooks of the running game (one set per process; one engine runs at a
// time). Install into it; reset it to FrameworkHooks{} to remove them.
FrameworkHooks& Hooks();

}  // namespace rifle
