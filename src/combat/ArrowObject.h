#pragma once
// The last-kill bullet (object-pool entry 20). The weapon takes a copy,
// wires it to the camera rig and the enemy, and launches it; from its first
// frame the world is frozen for the shot and time runs at the slow-motion
// step. It homes on its target in game time (so it crawls while time is
// slow); a wall in the way shows the impact effect and the bullet keeps
// pushing. On the enemy it drops time to 0.1, turns the camera onto the
// enemy, deals its damage and goes; "RestTimeScale" 0.1 s later puts time
// back. A click, tap, Space or controller A begun after the launch skips
// the flight: the bullet arrives at once and the impact runs as above.

#include "combat/ActionCamerReady.h"
#include "combat/TimeManager.h"
#include "platform/framework/ObjectPool.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/TypeInfo.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"

class ArrowObject : public rifle::Component {
public:
    static constexpr int kPoolIndex = rifle::ObjectPool::kBulletTimeBulletEntry;

    float damage = 50.0f;
    float damageAdd = 20.0f;
    float damageAddAmt = 0.0f;
    float force = 3.0f;
    float visibleDelay = 0.0f;
    float startTime = 0.0f;
    rifle::Ref<rifle::Transform> target;
    rifle::Ref<ActionCamerReady> action;
    rifle::Ref<TimeManager> timeManager;  // found in the scene when unset
    rifle::Template bulletparticle;
    rifle::Template bloodFx;
    rifle::Ref<rifle::GameObject> trail1;
    rifle::Ref<rifle::GameObject> trail2;
    rifle::Ref<rifle::GameObject> bulletBack;
    rifle::Ref<rifle::GameObject> emptyObject;
    rifle::Vec3 scale{1, 1, 1};
    int objectPoolIndex = kPoolIndex;
    rifle::Ref<rifle::Rigidbody> myRigidbody;       // its own when unset
    rifle::Ref<rifle::MeshRenderer> myMeshRenderer; // its own when unset

    // Called by the weapon once action and target are set.
    void InitializeProjectile();
    void RestTimeScale();
    // The flight skipped: at the target now, touching it.
    void Arrive();
    // For animation events of the scene.
    void BulletBackOff();
    void speedChang();

    // What the impact deals before the body part's multiplier.
    float ImpactDamage() const { return damage + damageAddAmt; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnCollisionEnter(const rifle::Collision& collision) override;

    static void Describe(rifle::TypeInfo<ArrowObject>& t);

private:
    TimeManager* Clock();
    static bool SkipPressed();

    long long launchFrame_ = 0;
};
