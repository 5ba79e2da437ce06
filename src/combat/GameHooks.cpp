// The game's hooks into the first-person framework, in one place. Reading
// this file tells the whole story of how the game bends the framework: kill
// counting, partner deaths, the near-death flag, the grenade stock, the
// stealth opening, the end-of-mission freeze, the last-kill bullet, health
// pickups hit by a shot, helicopters brought down, and the input gates of
// the objective panel and the health kit.
//
// Game components that the hooks call (the damage indicator, health
// pickups, the mission controller's kit latch, the bullet-time rig, the
// bullet and the thermal switch) are reached by type; a scene without one
// simply skips that step.

#include "combat/GameHooks.h"

#include "combat/ActionCamerReady.h"
#include "combat/ArrowObject.h"
#include "combat/CameraEffect.h"
#include "state/ShotCamera.h"
#include "mission/GamePlay.h"
#include "mission/HealthAdd.h"
#include "mission/IndicatorDamage.h"
#include "mission/LevelResults.h"

#include "platform/framework/ObjectPool.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/KeyValueStore.h"
#include "platform/engine/Log.h"
#include "platform/framework/AI.h"
#include "platform/framework/CharacterDamage.h"
#include "platform/framework/ExplosiveObject.h"
#include "platform/framework/FPSPlayer.h"
#include "platform/framework/WeaponBehavior.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "state/GameData.h"
#include "state/GlobalConstant.h"
#include "state/RewardData.h"
#include "state/StoredArrays.h"
#include "state/SavedData.h"

using namespace rifle;

namespace {

constexpr int kLastKillBulletPool = ObjectPool::kBulletTimeBulletEntry;
constexpr float kNearDeathHitPoints = 30.0f;
constexpr int kPickupLayer = 0;          // health pickups live on the default layer

// A system per engine: the hooks go in with the engine and out with it.
class GameHooksInstaller : public EngineSystem {
public:
    GameHooksInstaller() { InstallGameHooks(Hooks()); }
    ~GameHooksInstaller() override { Hooks() = FrameworkHooks{}; }
};
RIFLEMAN_SYSTEM(GameHooksInstaller);

}  // namespace

void InstallGameHooks(FrameworkHooks& h) {
    using G = GlobalConstant;

    // --- kills and the partner ---
    // A non-lethal blow by the player shows the hit marker.
    h.onCharacterHurt = [](CharacterDamage&, const Blow& blow) {
        if (blow.isPlayer) G::isHited = true;
        LevelResults::CountBlow(blow);
    };
    // Every death counts once, whoever dealt it: the partner's towards
    // losing the partner, everyone else's towards the kill target.
    h.onCharacterDied = [](CharacterDamage& who, const Blow& blow) {
        LevelResults::CountBlow(blow);
        if (who.CompareTag("NPC")) {
            if (++G::deathCountPartner >= 2) G::isPartnerDie = true;
        } else {
            ++G::totalKill;
        }
    };

    // --- the player ---
    // A paid health video heals this player.
    h.onPlayerAwake = [](FPSPlayer& p) {
        RewardData::Hooks().player.Fill(&p, {.healPlayer = [&p](float amount, bool isHungerThirstHeal) {
                                                 p.HealPlayer(amount, isHungerThirstHeal);
                                             }});
    };
    h.onPlayerDestroyed = [](FPSPlayer& p) { RewardData::Hooks().player.Clear(&p); };
    h.onPlayerStart = [](FPSPlayer&) { G::isLastBullet = false; };
    h.onPlayerAttacked = [](FPSPlayer&, GameObject* attacker) {
        if (IndicatorDamage* indicator = IndicatorDamage::GlobalRefrence())
            indicator->indicatorArrow(attacker ? attacker->transform() : nullptr);
    };
    // Raised after every hit at 30 or below, not only the first.
    h.onPlayerDamaged = [](FPSPlayer&, float hitPointsAfter) {
        if (hitPointsAfter <= kNearDeathHitPoints) G::isNearToDie = true;
    };
    // The last-kill bullet holds the player, the weapons and the enemies still.
    h.worldFrozen = [] { return G::isLastBullet; };

    // --- weapons ---
    h.ownedWeapons = [] {
        return GameData::Instance ? GameData::Instance->GetPurchaseItemList() : StoredArrays::GetIntArray(SavedKey::kPurchasedItems, 0, 1);
    };
    // The store saves the gun it shows plus 1, which is the weapon's index.
    h.startWeapon = [] { return GameData::Instance ? GameData::Instance->GetCurrentGunIndex() : Prefs().GetInt(SavedKey::kCurrentGun, 1); };
    // numOfGarnadUsed holds the grenades left, whatever its name says.
    h.grenadesAtStart = [] { return G::numOfGarnad; };
    h.grenadesLeft = [] { return G::numOfGarnadUsed; };
    h.setGrenadesLeft = [](int n) { G::numOfGarnadUsed = n; };
    h.onGrenadesFinished = [](PlayerWeapons&) { G::isGarnadeFinished = true; };
    // Once the mission is decided the grenade button does nothing: a grenade
    // offer would stop time over the end panels.
    h.mayThrowGrenade = [](const PlayerWeapons&) { return !G::isGameOver && !G::isSuccess; };
    h.onWeaponStart = [](WeaponBehavior&) { G::isAutoFire = false; };
    h.mayFire = [](const WeaponBehavior&) { return !G::isGameOver && !G::isSuccess; };
    h.weaponHalted = [](const WeaponBehavior&) { return G::isGameOver || G::isSuccess || G::isLastBullet; };
    // The stealth opening ends 2 s after the first shot.
    h.onFireDetected = [](WeaponBehavior&) { G::isFirstShootFire = true; };

    // The crosshair on an enemy when the next kill completes the mission
    // arms the bullet-time bullet; anything else goes back to plain shots.
    // With the shot camera turned off every shot stays a plain one.
    h.onAimRay = [](WeaponBehavior& w, const RaycastHit& hit) {
        if (!hit.gameObject->CompareTag("Enemy") || !ShotCamera::Enabled()) {
            w.projectilePoolIndex = 0;
            return;
        }
        if (G::totalKill != G::targetKill - 1) return;
        if (!w.cameraEffect) w.cameraEffect = FindObjectOfType<CameraEffect>();  // unwired: the scene's
        if (auto* thermal = dynamic_cast<CameraEffect*>(w.cameraEffect.get())) thermal->m_Enable = false;
        w.targetRoot = hit.rigidbody;
        w.projectilePoolIndex = kLastKillBulletPool;
    };
    // A shot at a health pickup collects it instead of hurting it.
    h.onHitscanHit = [](WeaponBehavior&, const RaycastHit& hit) {
        if (hit.gameObject->layer != kPickupLayer) return false;
        HealthAdd* pickup = hit.gameObject->GetComponent<HealthAdd>();
        if (!pickup) return false;
        pickup->AddHealth();
        return true;
    };
    // The bullet-time bullet: the rig follows it and it homes on the target.
    // A weapon not wired to a rig uses the scene's.
    h.onProjectileFired = [](WeaponBehavior& w, GameObject* projectile) {
        if (!w.actionCamerReady) w.actionCamerReady = FindObjectOfType<ActionCamerReady>();
        auto* rig = dynamic_cast<ActionCamerReady*>(w.actionCamerReady.get());
        if (rig) {
            rig->targetPoint = projectile->transform();
            rig->AactiveActionCam();
        }
        if (auto* arrow = projectile->GetComponent<ArrowObject>()) {
            arrow->action = rig;
            arrow->target = w.targetRoot ? w.targetRoot->transform() : nullptr;
            arrow->InitializeProjectile();
            arrow->damageAddAmt = arrow->damageAdd * w.holdMultiplier;
            arrow->visibleDelay = w.projectileVisibleDelay;
            arrow->objectPoolIndex = w.projectilePoolIndex;
        }
    };

    // --- enemies ---
    // Every AI that starts makes the enemies blind again until the next shot.
    h.onAIStart = [](AI&) { G::isFirstShootFire = false; };
    h.maySeeTarget = [](const AI&) { return G::isFirstShootFire; };
    h.mayAttack = [](const AI&) { return !G::isGameOver; };

    // --- helicopters ---
    h.onDetonated = [](ExplosiveObject& e) {
        if (e.isheli) ++G::TargetHelicpterDestroy;
    };

    // --- input ---
    h.lookAndFireBlocked = [](const InputControl&) { return G::isObjectivePannel; };
    // One press of the kit button uses one kit.
    h.onHealthKitLatchCleared = [](InputControl&) { GamePlay::healthUse = false; };
    h.lookSensitivity = [] { return G::senstivity; };
}
