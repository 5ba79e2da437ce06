#pragma once
// The physics service: one Bullet world per engine, stepped once per fixed
// step with exactly that step's length. Each step:
//   1. colliders and bodies that changed are (re)built,
//   2. static colliders and kinematic bodies take their objects' poses;
//      dynamic bodies whose objects were moved by code are teleported,
//   3. Bullet steps,
//   4. dynamic bodies write their poses into their objects,
//   5. triggers take their objects' poses and test for overlaps,
//   6. OnCollisionEnter and OnTriggerEnter/Stay/Exit go out, on components
//      of both objects (and of the body's object when a collider sits on a
//      child of it).
// A collider or body that leaves the world (disabled, deactivated,
// destroyed) is forgotten at once: the objects it touched get no exit call
// for it, and it gets no more calls.
//
// Trigger rule: a trigger reports colliders (and other triggers) when at
// least one of the two belongs to a Rigidbody, so static trigger volumes do
// not report the static level around them.
//
// Layers: contacts read the layer matrix when Bullet pairs two objects
// (IgnoreLayerCollision re-pairs everything); triggers and queries read it
// every time. A body's compound takes the layer of the body's object.
// Moving a static collider by code teleports it; anything that moves and
// pushes should carry a kinematic Rigidbody.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"

class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
class btGhostPairCallback;
class btCollisionObject;
class btSphereShape;

namespace rifle {

class Collider;
class Rigidbody;
class GameObject;

class PhysicsWorld : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    void FixedStep(float dt) override;

    Vec3 gravity() const { return gravity_; }
    void SetGravity(const Vec3& g);

    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool GetIgnoreLayerCollision(int a, int b) const;
    bool LayersCollide(int a, int b) const;

    bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance, int layerMask,
                 bool queryTriggers);
    int RaycastAll(const Vec3& origin, const Vec3& direction, std::vector<RaycastHit>& out, float maxDistance,
                   int layerMask, bool queryTriggers);
    int OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& out, int layerMask, bool queryTriggers);

    // Builds what changed since the last step (queries call it).
    void Sync();
    // Pushes static, trigger and kinematic poses from the transforms now.
    void SyncTransforms();

    // Enabled colliders and bodies, in the order they came.
    const std::vector<Collider*>& colliders() const { return colliders_; }
    const std::vector<Rigidbody*>& bodies() const { return bodies_; }
    long long stepCount() const { return steps_; }

    btDiscreteDynamicsWorld* bulletWorld() const { return world_.get(); }

    // Called by the components.
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void MarkDirty(Collider* c);
    void AddBody(Rigidbody* b);
    void RemoveBody(Rigidbody* b);
    void RebuildBody(Rigidbody* b);  // after a kinematic switch or a filter change
    void MarkShapeDirty(Rigidbody* b);

    // The collider behind a Bullet object (a compound child by index).
    static Collider* ColliderOf(const btCollisionObject* o, int childIndex);
    static GameObject* ObjectOf(const btCollisionObject* o);
    static Rigidbody* BodyOf(const btCollisionObject* o);
    static bool IsTriggerObject(const btCollisionObject* o);
    // Event order: colliders that joined the world earlier come first.
    static bool Older(const Collider* a, const Collider* b);

    struct RawHit {
        const btCollisionObject* object = nullptr;
        int child = -1;
        float fraction = 0;
        Vec3 normal{0, 0, 0};
    };

    // The "physics" section of scenes/project.json (gravity, layer pairs
    // that do not collide), over the defaults.
    void ApplyProjectSettings() override;

private:
    struct ContactKey {
        const btCollisionObject* a = nullptr;
        const btCollisionObject* b = nullptr;
        bool operator<(const ContactKey& o) const { return a < o.a || (a == o.a && b < o.b); }
        bool operator==(const ContactKey& o) const { return a == o.a && b == o.b; }
    };
    struct ContactEvent {
        const btCollisionObject* keyA = nullptr;
        const btCollisionObject* keyB = nullptr;
        Ref<Collider> colliderA, colliderB;
        Ref<Rigidbody> bodyA, bodyB;
        Vec3 velocityA{0, 0, 0}, velocityB{0, 0, 0};
        std::array<ContactPoint, 4> points{};  // as seen from A
        int pointCount = 0;
    };
    enum class TriggerPhase { Enter, Stay, Exit };
    struct TriggerEvent {
        TriggerPhase phase = TriggerPhase::Enter;
        Ref<Collider> trigger, other;
    };

    void LeaveWorld(Collider* c);
    void EnterWorld(Collider* c);
    void RebuildCompound(Rigidbody* b);
    void DetachBody(Rigidbody* b);
    void AttachBody(Rigidbody* b);
    void ForgetObject(const btCollisionObject* o);
    void ForgetCollider(Collider* c);
    void PushStatic(Collider* c, bool triggers);
    void PushBodies();
    void PullBodies();
    void CollectContacts();
    void CollectTriggers();
    void Dispatch();
    void DispatchContact(const ContactEvent& e, bool sideA);
    void RefreshFilters();
    void CheckParents();

    // Bullet (declaration order is teardown order, reversed).
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btGhostPairCallback> ghostCallback_;
    struct LayerFilter;
    std::unique_ptr<LayerFilter> filter_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btSphereShape> querySphere_;
    std::unique_ptr<btCollisionObject> queryObject_;

    Vec3 gravity_{0, -9.81f, 0};
    std::array<std::uint32_t, 32> ignore_{};  // bit b of ignore_[a]: layers a and b do not meet
    bool dirty_ = false;
    bool filtersDirty_ = false;
    long long steps_ = 0;
    unsigned long long nextSerial_ = 1;
    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    std::vector<Collider*> triggers_;

    // Reused every step (no allocation once warmed up).
    std::vector<ContactKey> touching_, touchingNow_;
    std::vector<ContactEvent> contactEvents_;
    std::vector<TriggerEvent> triggerEvents_;
    std::vector<Collider*> overlapScratch_;
    std::vector<RawHit> rayScratch_;
    Collision collision_;
};

}  // namespace rifle
