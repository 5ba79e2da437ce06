/*
 * Runs a Bullet world in step with the scene. Components join, leave or are marked dirty, and Sync
 * later builds the Bullet shapes and objects, first per collider, then per body. FixedStep keeps a
 * strict order: sync, push transforms that code moved, simulate, pull body poses back, move the
 * triggers, collect contacts and overlaps, and only then call the components. Queries sync the
 * shapes first but do not push transforms. Bullet objects lead back to their Collider or Rigidbody
 * through the user pointer, and the user index tells which of the two it is.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btGhostObject.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace rifle {

RIFLEMAN_SYSTEM(PhysicsWorld);

using bt::FromBt;
using bt::Pose;
using bt::ToBt;

namespace {

constexpr int kDynamicGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kDynamicMask = btBroadphaseProxy::AllFilter;
constexpr int kKinematicGroup = btBroadphaseProxy::KinematicFilter;
constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;
// Static and kinematic things never need to meet each other.
constexpr int kFixedMask = btBroadphaseProxy::AllFilter ^ (btBroadphaseProxy::StaticFilter | btBroadphaseProxy::KinematicFilter);

// Parts of a body count under the layer of the body's object, not of their own, because that is
// the object ObjectOf gives. The clamp keeps the result valid as an index into ignore_ and as a
// shift count.
int LayerOf(const btCollisionObject* o) {
    GameObject* g = PhysicsWorld::ObjectOf(o);
    return g ? std::clamp(g->layer, 0, 31) : 0;
}

// The body an object moves with: the body itself, or a trigger's owner.
Rigidbody* MovingBodyOf(const btCollisionObject* o) {
    if (Rigidbody* b = PhysicsWorld::BodyOf(o)) return b;
    if (o->getUserIndex() == bt::kColliderObject) return static_cast<Collider*>(o->getUserPointer())->attachedRigidbody();
    return nullptr;
}

// The collider a narrow-phase wrapper stands for: a compound child carries
// its collider on its shape; otherwise the object's own.
Collider* ColliderOfWrapper(const btCollisionObjectWrapper* w, int index) {
    if (void* p = w->getCollisionShape()->getUserPointer()) return static_cast<Collider*>(p);
    return PhysicsWorld::ColliderOf(w->getCollisionObject(), index >= 0 ? index : w->m_index);
}

}  // namespace

// Older colliders (in the world first) sort first.
bool PhysicsWorld::Older(const Collider* a, const Collider* b) { return a->serial_ < b->serial_; }

namespace {

// Handlers may destroy the object or change its component list, so the Ref and the list size are
// tested again on every turn, and the loop goes by index because an iterator could be left
// dangling. A handler that throws a std::exception is logged, and the components after it still
// get the call.
void SendTo(GameObject* go, const char* what, const std::function<void(Component*)>& call) {
    Ref<GameObject> alive(go);
    for (std::size_t i = 0; alive && i < go->components().size(); ++i) {
        Component* c = go->components()[i].get();
        if (c->IsDestroyed() || !c->isActiveAndEnabled()) continue;
        try {
            call(c);
        } catch (const std::exception& e) {
            Log::Error(std::string(what) + " of " + c->TypeName() + " on " + ObjectPath(go) + " failed: " + e.what());
        }
    }
}

// The collider's object, then the body's object when the collider sits on a child of it.
template <class Fn>
void SendToSide(Collider* c, const char* what, Fn&& call) {
    GameObject* own = c->gameObject();
    Rigidbody* body = c->attachedRigidbody();
    GameObject* bodyObject = body ? body->gameObject() : nullptr;
    std::function<void(Component*)> f = call;
    SendTo(own, what, f);
    if (bodyObject && bodyObject != own && !bodyObject->IsDestroyed()) SendTo(bodyObject, what, f);
}

// Shared by the ray and sphere queries. An object without a user pointer is refused, since no
// collider could be named for it. The mask holds one bit per layer: with ~(1 << 2), an object on
// layer 2 finds a 0 bit and is passed over, while one on layer 0 is accepted.
struct QueryFilter {
    const btCollisionObject* skip = nullptr;
    int mask = ~0;
    bool triggers = false;
    bool Accept(const btCollisionObject* o) const {
        if (o == skip || !o->getUserPointer()) return false;
        if (!triggers && PhysicsWorld::IsTriggerObject(o)) return false;
        return (static_cast<unsigned>(mask) >> LayerOf(o)) & 1u;
    }
};

struct ClosestRay : btCollisionWorld::RayResultCallback {
    QueryFilter filter;
    int child = -1;
    btVector3 normal{0, 0, 0};
    bool needsCollision(btBroadphaseProxy* p) const override {
        return filter.Accept(static_cast<const btCollisionObject*>(p->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // Returning the new fraction shortens the ray for the rest of the test, so Bullet goes on
        // to report only nearer hits and the last one stored is the nearest.
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        // A normal given in the object's own frame is turned by the object's rotation; it is a
        // direction, so the position plays no part.
        normal = normalInWorldSpace ? r.m_hitNormalLocal : m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

struct AllRays : btCollisionWorld::RayResultCallback {
    QueryFilter filter;
    std::vector<PhysicsWorld::RawHit>* hits = nullptr;
    bool needsCollision(btBroadphaseProxy* p) const override {
        return filter.Accept(static_cast<const btCollisionObject*>(p->m_clientObject));
    }
    // Leaves m_closestHitFraction at its initial 1, so the ray is not shortened and further hits
    // still arrive. They come in no useful order; RaycastAll sorts them.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        m_collisionObject = r.m_collisionObject;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        hits->push_back({r.m_collisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1, r.m_hitFraction, FromBt(n)});
        return m_closestHitFraction;  // keep going
    }
};

struct OverlapTest : btCollisionWorld::ContactResultCallback {
    QueryFilter filter;
    std::vector<Collider*>* out = nullptr;
    bool needsCollision(btBroadphaseProxy* p) const override {
        return filter.Accept(static_cast<const btCollisionObject*>(p->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
        // Bullet also reports points where the shapes are close but still apart; a positive
        // distance is not an overlap.
        if (cp.getDistance() > 0) return 0;
        // Bullet may put the query object on either side of the pair, so the collider is taken
        // from the side that is not filter.skip.
        bool selfIs0 = w0->getCollisionObject() == filter.skip;
        Collider* c = selfIs0 ? ColliderOfWrapper(w1, i1) : ColliderOfWrapper(w0, i0);
        // One collider can give several contact points, so it is looked up in the list before
        // being added.
        if (c && std::find(out->begin(), out->end(), c) == out->end()) out->push_back(c);
        return 0;
    }
};

// Collects what one trigger overlaps. Duplicates are let through here, because CollectTriggers
// sorts the list and removes them afterwards.
struct TriggerTest : btCollisionWorld::ContactResultCallback {
    const PhysicsWorld* world = nullptr;
    Collider* trigger = nullptr;
    const btCollisionObject* self = nullptr;
    const btCollisionObject* query = nullptr;
    int layer = 0;
    std::vector<Collider*>* out = nullptr;

    // This decides alone: Bullet's group and mask bits are not consulted, so triggers, which join
    // the world with mask 0, can still be found by one another.
    bool needsCollision(btBroadphaseProxy* p) const override {
        auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
        if (o == self || o == query || !o->getUserPointer()) return false;
        Rigidbody* otherBody = MovingBodyOf(o);
        Rigidbody* ownBody = trigger->attachedRigidbody();
        if (ownBody && otherBody == ownBody) return false;  // a body's own parts
        if (!ownBody && !otherBody) return false;           // static meets static: nothing to report
        if (!world->LayersCollide(layer, LayerOf(o))) return false;
        // Of two triggers, the older one keeps the pair.
        if (PhysicsWorld::IsTriggerObject(o) && PhysicsWorld::Older(PhysicsWorld::ColliderOf(o, -1), trigger)) return false;
        return true;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
        if (cp.getDistance() > 0) return 0;
        bool selfIs0 = w0->getCollisionObject() == self;
        if (Collider* c = selfIs0 ? ColliderOfWrapper(w1, i1) : ColliderOfWrapper(w0, i0)) out->push_back(c);
        return 0;
    }
};

}  // namespace

// The pair cache asks this when two boxes begin to overlap, and keeps no pair that is refused. The
// answer is not asked again for a pair already stored, which is why a change of the layer matrix
// needs RefreshFilters.
struct PhysicsWorld::LayerFilter : btOverlapFilterCallback {
    const PhysicsWorld* world = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) || !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        // Trigger overlaps come from contactTest after the step; pairs here
        // would only cost narrow-phase time.
        if (IsTriggerObject(a) || IsTriggerObject(b)) return false;
        return world->LayersCollide(LayerOf(a), LayerOf(b));
    }
};

// ---- setup ----

PhysicsWorld::PhysicsWorld() {
    // Each part is handed to later ones as a raw pointer, so the order of creation matters: the
    // dispatcher needs the configuration, and the world needs all four parts before it.
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    world_->setGravity(ToBt(gravity_));
    // Static colliders get their boxes updated when they move, not every step.
    world_->setForceUpdateAllAabbs(false);
    ghostCallback_ = std::make_unique<btGhostPairCallback>();
    broadphase_->getOverlappingPairCache()->setInternalGhostPairCallback(ghostCallback_.get());
    filter_ = std::make_unique<LayerFilter>();
    filter_->world = this;
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    // One sphere and one object serve every OverlapSphere call. They are never added to the world,
    // so simulation does not meet them.
    querySphere_ = std::make_unique<btSphereShape>(1.0f);
    queryObject_ = std::make_unique<btCollisionObject>();
    queryObject_->setCollisionShape(querySphere_.get());
    touching_.reserve(256);
    touchingNow_.reserve(256);
    contactEvents_.reserve(64);
    triggerEvents_.reserve(64);
    overlapScratch_.reserve(64);
    collision_.contacts.reserve(4);
}

// The "physics" section of scenes/project.json:
//   {"gravity": [0, -9.81, 0], "ignoreLayerCollisions": [["Default", "UI"], [8, 9]]}
// Layers by name or number. A bad entry is logged and skipped.
void PhysicsWorld::ApplyProjectSettings() {
    // Starts from the defaults, so settings from an earlier call do not linger when the section is
    // missing or leaves a key out.
    SetGravity(Vec3(0, -9.81f, 0));
    // IgnoreLayerCollision writes both directions of a pair, so b can start at a.
    for (int a = 0; a < 32; ++a)
        for (int b = a; b < 32; ++b) IgnoreLayerCollision(a, b, false);
    Engine* engine = Engine::Current();
    if (!engine) return;
    const Json& project = engine->projectSettings();
    auto section = project.find("physics");
    if (section == project.end()) return;
    const std::string where = engine->projectFile() + ": physics";
    if (!section->is_object()) {
        Log::Error(where + " must be an object");
        return;
    }
    for (const auto& [key, value] : section->items())
        if (key != "gravity" && key != "ignoreLayerCollisions") Log::Error(where + ": unknown key '" + key + "'");
    if (auto g = section->find("gravity"); g != section->end()) {
        try {
            SetGravity(ValueTraits<Vec3>::Read(*g, GlobalValueContext::Get()));
        } catch (const ValueError& e) {
            Log::Error(where + ".gravity: " + e.what());
        }
    }
    // Gives -1 for a number outside 0..31 and for a value that is neither an integer nor a string,
    // so a single range test in the loop below catches the bad entries.
    auto layer = [engine](const Json& j) {
        if (j.is_number_integer()) return JsonIsIntegerIn(j, 0, 31) ? j.get<int>() : -1;
        return j.is_string() ? engine->LayerFromName(j.get<std::string>()) : -1;
    };
    if (auto pairs = section->find("ignoreLayerCollisions"); pairs != section->end()) {
        if (!pairs->is_array()) {
            Log::Error(where + ".ignoreLayerCollisions must be a list of layer pairs");
            return;
        }
        for (const Json& pair : *pairs) {
            int a = pair.is_array() && pair.size() == 2 ? layer(pair[0]) : -1;
            int b = pair.is_array() && pair.size() == 2 ? layer(pair[1]) : -1;
            if (a < 0 || a > 31 || b < 0 || b > 31) {
                Log::Error(where + ".ignoreLayerCollisions: bad pair " + pair.dump());
                continue;
            }
            IgnoreLayerCollision(a, b, true);
        }
    }
}

PhysicsWorld::~PhysicsWorld() {
    // The engine destroys every object before its systems; this only
    // matters if a component outlives it.
    std::vector<Collider*> cs = colliders_;
    // Walks copies, because RemoveCollider and RemoveBody erase from the real lists. Colliders go
    // first, while the bodies whose compound shapes they must leave still exist.
    for (Collider* c : cs) {
        RemoveCollider(c);
        c->world_ = nullptr;
    }
    std::vector<Rigidbody*> bs = bodies_;
    for (Rigidbody* b : bs) {
        RemoveBody(b);
        b->world_ = nullptr;
    }
}

// ---- lookups from Bullet objects ----

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* o, int childIndex) {
    if (!o) return nullptr;
    if (o->getUserIndex() == bt::kColliderObject) return static_cast<Collider*>(o->getUserPointer());
    if (o->getUserIndex() == bt::kBodyObject) {
        // RebuildCompound adds the shapes in the order of this list, so child 2 is list[2]. An
        // index of -1, or one past the end, gives the first collider.
        const auto& list = static_cast<Rigidbody*>(o->getUserPointer())->colliders();
        if (list.empty()) return nullptr;
        return childIndex >= 0 && childIndex < static_cast<int>(list.size()) ? list[static_cast<size_t>(childIndex)] : list.front();
    }
    return nullptr;
}

GameObject* PhysicsWorld::ObjectOf(const btCollisionObject* o) {
    if (o->getUserIndex() == bt::kColliderObject) return static_cast<Collider*>(o->getUserPointer())->gameObject();
    if (o->getUserIndex() == bt::kBodyObject) return static_cast<Rigidbody*>(o->getUserPointer())->gameObject();
    return nullptr;
}

Rigidbody* PhysicsWorld::BodyOf(const btCollisionObject* o) {
    return o->getUserIndex() == bt::kBodyObject ? static_cast<Rigidbody*>(o->getUserPointer()) : nullptr;
}

// A body's object is never a trigger object: EnterWorld keeps trigger colliders out of the
// compound and gives them an object of their own.
bool PhysicsWorld::IsTriggerObject(const btCollisionObject* o) {
    return o->getUserIndex() == bt::kColliderObject && static_cast<Collider*>(o->getUserPointer())->isTrigger();
}

// ---- settings ----

void PhysicsWorld::SetGravity(const Vec3& g) {
    gravity_ = g;
    world_->setGravity(ToBt(g));
    for (Rigidbody* b : bodies_) b->Wake();
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Error("IgnoreLayerCollision: layers are 0..31, got " + std::to_string(a) + " and " + std::to_string(b));
        return;
    }
    // Setting what is already set must not raise filtersDirty_, as that would refresh every object
    // in the world.
    if (GetIgnoreLayerCollision(a, b) == ignore) return;
    // The matrix is kept symmetric: ignoring 8 and 9 sets bit 9 of ignore_[8] and bit 8 of
    // ignore_[9]. The unsigned 1u matters for layer 31, whose bit is the sign bit of an int.
    auto set = [&](int x, int y) {
        if (ignore) ignore_[static_cast<size_t>(x)] |= 1u << y;
        else ignore_[static_cast<size_t>(x)] &= ~(1u << y);
    };
    set(a, b);
    set(b, a);
    // The refresh waits for the next Sync, so a run of changes costs one pass over the objects.
    filtersDirty_ = true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (ignore_[static_cast<size_t>(a)] >> b) & 1u;
}

// Has no range check, unlike GetIgnoreLayerCollision; callers pass layers already clamped to
// 0..31.
bool PhysicsWorld::LayersCollide(int a, int b) const { return !((ignore_[static_cast<size_t>(a)] >> b) & 1u); }

void PhysicsWorld::RefreshFilters() {
    filtersDirty_ = false;
    // New proxies drop the pairs the matrix now forbids and find the ones it
    // now allows (even between sleeping bodies that would not move again).
    btCollisionObjectArray& all = world_->getCollisionObjectArray();
    for (int i = 0; i < all.size(); ++i) {
        world_->refreshBroadphaseProxy(all[i]);
        if (!all[i]->isStaticOrKinematicObject()) all[i]->activate(true);
    }
}

// ---- membership ----

void PhysicsWorld::AddCollider(Collider* c) {
    if (c->registered_) return;
    c->registered_ = true;
    // A collider that leaves and joins again gets a new serial and so counts as the youngest.
    // Serials are not shared, which gives Older a strict order that the trigger lists depend on.
    c->serial_ = nextSerial_++;
    c->world_ = this;
    // Nothing is built yet. The shape is made at the next Sync, so fields set before then still
    // count.
    c->dirty_ = true;
    colliders_.push_back(c);
    dirty_ = true;
}

void PhysicsWorld::RemoveCollider(Collider* c) {
    if (!c->registered_) return;
    // Has to come before the collider is dropped from the list, while its body, object and shape
    // can still be unhooked from Bullet.
    LeaveWorld(c);
    c->registered_ = false;
    c->dirty_ = false;
    colliders_.erase(std::find(colliders_.begin(), colliders_.end(), c));
}

void PhysicsWorld::MarkDirty(Collider* c) {
    if (!c->registered_) return;
    c->dirty_ = true;
    dirty_ = true;
}

void PhysicsWorld::MarkShapeDirty(Rigidbody* b) {
    // Without a Bullet body there is no compound to rebuild; AddBody raises the flag itself once
    // there is one.
    if (!b->body_) return;
    b->shapeDirty_ = true;
    dirty_ = true;
}

// Creates the Bullet body with an empty compound shape, which the next Sync fills. A second call
// while the body exists does nothing.
void PhysicsWorld::AddBody(Rigidbody* b) {
    if (b->body_) return;
    b->world_ = this;
    Transform* t = b->transform();
    // Recording the pose and version now keeps the first PushBodies from taking the starting place
    // for a move made by code.
    b->syncedPosition_ = t->position();
    b->syncedRotation_ = t->rotation();
    b->syncedVersion_ = t->worldVersion();
    b->compound_ = std::make_unique<btCompoundShape>(true, 0);
    b->motion_ = std::make_unique<btDefaultMotionState>(Pose(b->syncedPosition_, b->syncedRotation_));
    // The mass of 0 is only a start value; ApplyMass runs below, before the body joins the world.
    btRigidBody::btRigidBodyConstructionInfo info(0, b->motion_.get(), b->compound_.get(), btVector3(0, 0, 0));
    b->body_ = std::make_unique<btRigidBody>(info);
    b->body_->setUserPointer(b);
    b->body_->setUserIndex(bt::kBodyObject);
    bodies_.push_back(b);
    b->ApplySettings();
    b->ApplyMass();
    AttachBody(b);
    // Hands over the pending velocities, which RemoveBody fills from the old body, so a body that
    // is removed and added again keeps its motion. A kinematic body is skipped, as its velocity
    // follows from how it is moved.
    if (!b->isKinematic_) {
        b->body_->setLinearVelocity(ToBt(b->pendingVelocity_));
        b->body_->setAngularVelocity(ToBt(b->pendingAngularVelocity_));
    }
    // Colliders below the body now belong to it (or to a body nearer them).
    for (Collider* c : colliders_)
        if (c->transform()->IsChildOf(t)) MarkDirty(c);
    b->shapeDirty_ = true;
    dirty_ = true;
}

void PhysicsWorld::RemoveBody(Rigidbody* b) {
    if (!b->body_) return;
    b->pendingVelocity_ = FromBt(b->body_->getLinearVelocity());
    b->pendingAngularVelocity_ = FromBt(b->body_->getAngularVelocity());
    // Its colliders become static, or join a body further up, at the next sync.
    for (Collider* c : colliders_)
        if (c->attached_ == b) {
            // The shape belongs to the collider, while the compound holds a bare pointer to it, so
            // it is taken out before the compound goes away.
            if (c->inBody_ && c->shape_) b->compound_->removeChildShape(c->shape_.get());
            // Cleared before the body is destroyed; otherwise the LeaveWorld call in the next Sync
            // would reach into a compound that no longer exists.
            c->attached_ = nullptr;
            c->inBody_ = false;
            MarkDirty(c);
        }
    b->colliders_.clear();
    // Bullet must let go of the body before the pointers below are reset, since the world keeps
    // only a raw pointer to it.
    DetachBody(b);
    ForgetObject(b->body_.get());
    bodies_.erase(std::find(bodies_.begin(), bodies_.end(), b));
    b->body_.reset();
    b->motion_.reset();
    b->compound_.reset();
    b->shapeDirty_ = false;
}

// Fixed group and mask keep kinematic bodies from pairing with static objects or with each other,
// while dynamic bodies can meet everything the layers allow.
void PhysicsWorld::AttachBody(Rigidbody* b) {
    if (b->isKinematic_) world_->addRigidBody(b->body_.get(), kKinematicGroup, kFixedMask);
    else world_->addRigidBody(b->body_.get(), kDynamicGroup, kDynamicMask);
}

void PhysicsWorld::DetachBody(Rigidbody* b) { world_->removeRigidBody(b->body_.get()); }

void PhysicsWorld::RebuildBody(Rigidbody* b) {
    if (!b->body_) return;
    // The collision group is fixed when a body is added, so a switch between kinematic and dynamic
    // means leaving and joining again. The btRigidBody itself stays the same, so its entries in
    // touching_ remain valid and lasting contacts are not reported as new.
    DetachBody(b);
    b->ApplySettings();
    b->ApplyMass();
    AttachBody(b);
    // Triangle meshes are only allowed on bodies that do not move by themselves.
    for (Collider* c : b->colliders_) MarkDirty(c);
    b->shapeDirty_ = true;
    dirty_ = true;
}

// Undoes EnterWorld and is harmless on a collider that never got that far. The collider stays in
// colliders_, because Sync calls this just before building it anew.
void PhysicsWorld::LeaveWorld(Collider* c) {
    // Triggers can have attached_ set without being in the compound, so inBody_ decides.
    if (c->inBody_ && c->attached_) {
        Rigidbody* b = c->attached_;
        if (b->compound_ && c->shape_) b->compound_->removeChildShape(c->shape_.get());
        auto& list = b->colliders_;
        list.erase(std::remove(list.begin(), list.end(), c), list.end());
        MarkShapeDirty(b);
    }
    if (c->object_) {
        // Taken out of Bullet first, then forgotten as a contact, then freed. In another order the
        // world or touching_ would hold a dead pointer.
        world_->removeCollisionObject(c->object_.get());
        ForgetObject(c->object_.get());
        c->object_.reset();
        triggers_.erase(std::remove(triggers_.begin(), triggers_.end(), c), triggers_.end());
    }
    ForgetCollider(c);
    c->attached_ = nullptr;
    c->inBody_ = false;
    // Comes last, since until here the compound or the object could still point to the shape.
    c->shape_.reset();
}

// Builds the shape and gives it one of three places: a child of the owner's compound, a static
// object, or a trigger ghost. It expects LeaveWorld to have run, so that no old object or list
// entry is left.
void PhysicsWorld::EnterWorld(Collider* c) {
    c->parent_ = c->transform()->parent();
    Rigidbody* owner = nullptr;
    // The search starts at the collider's own object and goes up, so the nearest body wins. A
    // Rigidbody without a Bullet body is passed over, and one further up may take the collider
    // instead.
    for (Transform* t = c->transform(); t && !owner; t = t->parent())
        if (Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>(); rb && rb->body_) owner = rb;

    Transform* tr = c->transform();
    Vec3 scale = glm::abs(tr->lossyScale());
    bool partOfBody = owner && !c->isTrigger_;
    // A trigger below a dynamic body is not part of its shape, so it does not count as forBody,
    // and neither does a collider of a kinematic body.
    c->shape_ = c->CreateShape(scale, partOfBody && !owner->isKinematic_);
    // The collider stays registered but has no shape and no owner. As dirty_ is already cleared,
    // it is not tried again until something marks it.
    if (!c->shape_) return;
    c->shape_->setUserPointer(c);
    c->attached_ = owner;
    if (partOfBody) {
        c->inBody_ = true;
        owner->colliders_.push_back(c);
        MarkShapeDirty(owner);
        return;
    }
    c->pushedPosition_ = tr->position();
    c->pushedRotation_ = tr->rotation();
    c->pushedVersion_ = tr->worldVersion();
    // The centre is scaled, turned and added to the position. With the object at (5, 0, 0), no
    // rotation, scale 2 and centre (1, 0, 0), the shape sits at (7, 0, 0).
    btTransform pose = Pose(c->pushedPosition_ + c->pushedRotation_ * (c->center_ * scale), c->pushedRotation_);
    if (c->isTrigger_) {
        auto ghost = std::make_unique<btPairCachingGhostObject>();
        ghost->setCollisionFlags(ghost->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        // Keeps the ghost active, so that the box update in FixedStep, which passes over sleeping
        // objects, still covers it.
        ghost->setActivationState(DISABLE_DEACTIVATION);
        c->object_ = std::move(ghost);
    } else {
        c->object_ = std::make_unique<btCollisionObject>();
        c->object_->setCollisionFlags(c->object_->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
        // Asleep, static objects are left out of the per-step box updates
        // (PushStatic updates them when they move).
        c->object_->forceActivationState(ISLAND_SLEEPING);
    }
    btCollisionObject* o = c->object_.get();
    o->setCollisionShape(c->shape_.get());
    o->setUserPointer(c);
    o->setUserIndex(bt::kColliderObject);
    o->setWorldTransform(pose);
    if (c->isTrigger_) {
        // With mask 0 the trigger forms no pairs during simulation; CollectTriggers finds its
        // overlaps by testing directly.
        world_->addCollisionObject(o, btBroadphaseProxy::SensorTrigger, 0);
        triggers_.push_back(c);
    } else {
        world_->addCollisionObject(o, kStaticGroup, kFixedMask);
    }
}

// Empties and refills the compound from colliders_. Child indices follow that list's order, which
// ColliderOf needs to name the collider that was hit.
void PhysicsWorld::RebuildCompound(Rigidbody* b) {
    b->shapeDirty_ = false;
    btCompoundShape* compound = b->compound_.get();
    while (compound->getNumChildShapes() > 0) compound->removeChildShapeByIndex(compound->getNumChildShapes() - 1);
    // From here on bt names the transform and hides the namespace; Pose still works through the
    // using-declaration at the top.
    Transform* bt = b->transform();
    Vec3 bodyPos = bt->position();
    Quat toBody = glm::inverse(bt->rotation());
    for (Collider* c : b->colliders_) {
        Transform* ct = c->transform();
        Quat rot = ct->rotation();
        // Goes by way of world space, so parents between body and collider need no special care.
        // Body at (1, 0, 0), collider at (3, 0, 0) with scale 2 and centre (1, 0, 0), nothing
        // rotated: world is (5, 0, 0), and the child is placed at (4, 0, 0).
        Vec3 world = ct->position() + rot * (c->center_ * glm::abs(ct->lossyScale()));
        compound->addChildShape(Pose(toBody * (world - bodyPos), glm::normalize(toBody * rot)), c->shape_.get());
    }
    b->ApplyMass();
    // The compound's extent has changed, and a sleeping body's box is not refreshed by the
    // per-step update.
    world_->updateSingleAabb(b->body_.get());
    b->Wake();
}

// Contacts are keyed by address, and a later object could be given the same one; a stale key would
// then hide its first contact. Erasing keeps the rest in order, as the binary search in
// CollectContacts needs.
void PhysicsWorld::ForgetObject(const btCollisionObject* o) {
    std::erase_if(touching_, [o](const ContactKey& k) { return k.a == o || k.b == o; });
}

// Clears the collider from both sides of the overlap lists without queueing an Exit. If it is only
// being rebuilt and still overlaps, the next CollectTriggers reports Enter again.
void PhysicsWorld::ForgetCollider(Collider* c) {
    c->overlaps_.clear();
    for (Collider* t : triggers_) std::erase(t->overlaps_, c);
}

// Brings Bullet up to date with the pending changes; the queries call it too, so it returns at
// once when nothing is dirty.
void PhysicsWorld::Sync() {
    if (filtersDirty_) RefreshFilters();
    if (!dirty_) return;
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        Collider* c = colliders_[i];
        if (!c->dirty_) continue;
        // Cleared before the rebuild, so a collider whose shape cannot be made does not come round
        // again at every Sync.
        c->dirty_ = false;
        LeaveWorld(c);
        EnterWorld(c);
    }
    // Runs after all colliders, because leaving and entering mark the bodies concerned. A body
    // that gains five colliders is rebuilt once.
    for (Rigidbody* b : bodies_)
        if (b->shapeDirty_) RebuildCompound(b);
    // Has to be last: MarkShapeDirty raises the flag again during the collider loop above.
    dirty_ = false;
}

// ---- the step ----

void PhysicsWorld::PushStatic(Collider* c, bool triggers) {
    // Colliders inside a body have no object_ and drop out here. The triggers argument lets
    // FixedStep push static colliders before the simulation and triggers after it.
    if (!c->object_ || c->isTrigger_ != triggers) return;
    Transform* t = c->transform();
    // Only what moved since the last push (code, a parent, a re-parenting).
    if (t->worldVersion() == c->pushedVersion_) return;
    Vec3 p = t->position();
    Quat r = t->rotation();
    c->pushedVersion_ = t->worldVersion();
    // The version may change while the pose does not, for instance when only the scale is set. The
    // new version is stored first, so this comparison is not repeated at every step.
    if (p == c->pushedPosition_ && r == c->pushedRotation_) return;
    c->pushedPosition_ = p;
    c->pushedRotation_ = r;
    c->object_->setWorldTransform(Pose(p + r * (c->center_ * glm::abs(t->lossyScale())), r));
    world_->updateSingleAabb(c->object_.get());
}

// Must run before the simulation. It passes on moves made by code and notes the velocity and
// activity that PullBodies and CollectContacts need afterwards.
void PhysicsWorld::PushBodies() {
    for (Rigidbody* b : bodies_) {
        Transform* t = b->transform();
        btRigidBody* body = b->body_.get();
        if (t->worldVersion() != b->syncedVersion_) {
            Vec3 p = t->position();
            Quat r = t->rotation();
            b->syncedVersion_ = t->worldVersion();
            if (p != b->syncedPosition_ || r != b->syncedRotation_) {
                b->syncedPosition_ = p;
                b->syncedRotation_ = r;
                btTransform pose = Pose(p, r);
                // For a kinematic body this is all that is needed: Bullet reads the motion state
                // during the step and works out the body's velocity from the change of pose.
                b->motion_->setWorldTransform(pose);
                if (!b->isKinematic_) {
                    // Moved by code: teleport.
                    body->setWorldTransform(pose);
                    // Bullet writes motion states from a separate interpolation pose, which would
                    // otherwise still be at the old place. The velocity is not touched, so a moved
                    // body keeps its speed.
                    body->setInterpolationWorldTransform(pose);
                    body->activate(true);
                    world_->updateSingleAabb(body);
                }
            }
        }
        // Read before the solver alters it, so that a collision can report the speed of approach,
        // not what is left after the impact.
        b->preStepVelocity_ = FromBt(body->getLinearVelocity());
        b->preStepActive_ = body->isActive();
    }
}

void PhysicsWorld::PullBodies() {
    for (Rigidbody* b : bodies_) {
        btRigidBody* body = b->body_.get();
        // A kinematic body is led by its transform, so nothing comes back from Bullet. A body that
        // fell asleep during this step was active before it and is still read once, which gives it
        // its resting pose.
        if (b->isKinematic_ || (!b->preStepActive_ && !body->isActive())) continue;
        const btTransform& pose = body->getWorldTransform();
        Transform* t = b->transform();
        t->SetPosition(FromBt(pose.getOrigin()));
        t->SetRotation(FromBt(pose.getRotation()));
        // Read back from the transform, not copied from Bullet, so that PushBodies later compares
        // like with like. Storing the version as well keeps the step's own movement from being
        // taken for a teleport.
        b->syncedPosition_ = t->position();
        b->syncedRotation_ = t->rotation();
        b->syncedVersion_ = t->worldVersion();
    }
}

// parent_ is recorded in EnterWorld even when no shape results, so a change of parent marks the
// collider once and not at every step.
void PhysicsWorld::CheckParents() {
    for (Collider* c : colliders_)
        if (!c->dirty_ && c->transform()->parent() != c->parent_) MarkDirty(c);
}

// Parents and dirty shapes come first, so that poses are pushed to objects already rebuilt.
// Nothing is simulated and no events are collected.
void PhysicsWorld::SyncTransforms() {
    CheckParents();
    Sync();
    for (Collider* c : colliders_) {
        PushStatic(c, false);
        PushStatic(c, true);
    }
    PushBodies();
}

void PhysicsWorld::FixedStep(float dt) {
    if (dt <= 0) return;
    CheckParents();
    Sync();
    for (Collider* c : colliders_) PushStatic(c, false);
    PushBodies();
    // With 0 as the substep limit Bullet advances exactly once by dt and keeps no remainder; the
    // caller is in charge of the step length.
    world_->stepSimulation(dt, 0, dt);
    PullBodies();
    // Boxes as they are after the step, so trigger tests see the new poses.
    world_->updateAabbs();
    // Triggers wait until PullBodies has moved the transforms, so one attached to a body is tested
    // where the body now is, not a step behind.
    for (Collider* c : triggers_) PushStatic(c, true);
    ++steps_;
    CollectContacts();
    CollectTriggers();
    // Comes after both collections, so that handlers run when Bullet's manifolds and the trigger
    // list are no longer being walked.
    Dispatch();
}

// Finds pairs that touch now but did not at the previous step. touching_ holds the earlier pairs
// in sorted order, and touchingNow_ gathers the current ones, including those that are not new.
void PhysicsWorld::CollectContacts() {
    contactEvents_.clear();
    touchingNow_.clear();
    const int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        // A manifold can exist while only the boxes overlap; without points there is no contact.
        if (m->getNumContacts() == 0) continue;
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        if (!a->hasContactResponse() || !b->hasContactResponse()) continue;
        if (!a->getUserPointer() || !b->getUserPointer()) continue;
        // Bullet may list the two objects either way round. Ordering them by address gives a pair
        // the same key in each step.
        ContactKey key = a < b ? ContactKey{a, b} : ContactKey{b, a};
        touchingNow_.push_back(key);
        if (std::binary_search(touching_.begin(), touching_.end(), key)) continue;
        bool seen = false;
        // Two compound bodies can have several manifolds, one per pair of touching parts. Only the
        // first makes an event; the later ones are dropped here.
        for (const ContactEvent& e : contactEvents_) seen = seen || (e.keyA == key.a && e.keyB == key.b);
        if (seen) continue;

        // A new pair: seen from A = key.a.
        bool aIs0 = m->getBody0() == key.a;
        ContactEvent e;
        e.keyA = key.a;
        e.keyB = key.b;
        int childA = -1, childB = -1;
        e.pointCount = std::min(m->getNumContacts(), static_cast<int>(e.points.size()));
        for (int j = 0; j < e.pointCount; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            ContactPoint& cp = e.points[static_cast<size_t>(j)];
            cp.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            // Bullet's normal points from its second body towards its first, so it is turned when
            // key.a is the second. From here it points towards A, the way A is pushed.
            cp.normal = FromBt(aIs0 ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB);
            cp.separation = pt.getDistance();
            // The first point decides which colliders the whole event names, even if other points
            // lie on other parts.
            if (j == 0) {
                childA = aIs0 ? pt.m_index0 : pt.m_index1;
                childB = aIs0 ? pt.m_index1 : pt.m_index0;
            }
        }
        e.colliderA = ColliderOf(key.a, childA);
        e.colliderB = ColliderOf(key.b, childB);
        if (!e.colliderA || !e.colliderB) continue;
        // A kinematic body gets its velocity from Bullet during the step, so the current value is
        // read; for a dynamic one the solver has already changed it, and the value saved before
        // the step is used. An object without a body keeps the event's initial velocity.
        if (Rigidbody* ra = BodyOf(key.a)) {
            e.bodyA = ra;
            e.velocityA = ra->isKinematic_ ? FromBt(ra->body_->getLinearVelocity()) : ra->preStepVelocity_;
        }
        if (Rigidbody* rb = BodyOf(key.b)) {
            e.bodyB = rb;
            e.velocityB = rb->isKinematic_ ? FromBt(rb->body_->getLinearVelocity()) : rb->preStepVelocity_;
        }
        // The older collider's side hears first, whatever Bullet's order.
        if (Older(e.colliderB, e.colliderA)) {
            // Everything that belongs to a side has to change places together, and the normals
            // turn with it, so that they still point towards A.
            std::swap(e.colliderA, e.colliderB);
            std::swap(e.bodyA, e.bodyB);
            std::swap(e.velocityA, e.velocityB);
            for (ContactPoint& cp : e.points) cp.normal = -cp.normal;
        }
        contactEvents_.push_back(e);
    }
    // Sorted for the next step's binary search. Duplicates come from pairs with more than one
    // manifold.
    std::sort(touchingNow_.begin(), touchingNow_.end());
    touchingNow_.erase(std::unique(touchingNow_.begin(), touchingNow_.end()), touchingNow_.end());
    // Swapping keeps the storage of both lists, so later steps seldom allocate.
    touching_.swap(touchingNow_);
}

// Tests each trigger against the world and compares the result with its list from the last step to
// get Enter, Stay and Exit.
void PhysicsWorld::CollectTriggers() {
    triggerEvents_.clear();
    for (Collider* t : triggers_) {
        overlapScratch_.clear();
        TriggerTest test;
        test.world = this;
        test.trigger = t;
        test.self = t->object_.get();
        test.query = queryObject_.get();
        test.layer = std::clamp(t->gameObject()->layer, 0, 31);
        test.out = &overlapScratch_;
        world_->contactTest(t->object_.get(), test);
        // unique only removes neighbours, and the walk below needs both lists in serial order, so
        // the sort serves both.
        std::sort(overlapScratch_.begin(), overlapScratch_.end(), PhysicsWorld::Older);
        overlapScratch_.erase(std::unique(overlapScratch_.begin(), overlapScratch_.end()), overlapScratch_.end());

        // Both lists are in id order: walk them together.
        const auto& before = t->overlaps_;
        std::size_t i = 0, j = 0;
        // The older of the two front entries goes first. With serials {2, 5} before and {5, 7}
        // now, 2 is only in the old list and exits, 5 is in both and stays, and 7 is only in the
        // new list and enters.
        while (i < before.size() || j < overlapScratch_.size()) {
            if (j == overlapScratch_.size() || (i < before.size() && PhysicsWorld::Older(before[i], overlapScratch_[j]))) {
                triggerEvents_.push_back({TriggerPhase::Exit, t, before[i++]});
            } else if (i == before.size() || PhysicsWorld::Older(overlapScratch_[j], before[i])) {
                triggerEvents_.push_back({TriggerPhase::Enter, t, overlapScratch_[j++]});
            } else {
                triggerEvents_.push_back({TriggerPhase::Stay, t, overlapScratch_[j++]});
                ++i;
            }
        }
        // before refers to this very list, so it can be overwritten only once the walk is done.
        t->overlaps_.assign(overlapScratch_.begin(), overlapScratch_.end());
    }
}

// Fills the shared collision_ from the point of view of one side. The same object is reused for
// the next call, so a handler must copy what it wants to keep.
void PhysicsWorld::DispatchContact(const ContactEvent& e, bool sideA) {
    Collider* self = sideA ? e.colliderA.get() : e.colliderB.get();
    Collider* other = sideA ? e.colliderB.get() : e.colliderA.get();
    if (!self || !other) return;
    collision_.gameObject = other->gameObject();
    collision_.collider = other;
    collision_.rigidbody = sideA ? e.bodyB.get() : e.bodyA.get();
    // If A falls at (0, -5, 0) onto a resting B, A is told (0, 5, 0) and B is told (0, -5, 0). The
    // normals, stored as A sees them, are turned for B in the same way.
    collision_.relativeVelocity = sideA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
    collision_.contacts.clear();
    for (int i = 0; i < e.pointCount; ++i) {
        ContactPoint cp = e.points[static_cast<size_t>(i)];
        if (!sideA) cp.normal = -cp.normal;
        collision_.contacts.push_back(cp);
    }
    const Collision& c = collision_;
    SendToSide(self, "OnCollisionEnter", [&c](Component* x) { x->OnCollisionEnter(c); });
}

// Contacts go out before trigger events. Both sides of a pair are told, which is why
// CollectTriggers needs to record two overlapping triggers only once.
void PhysicsWorld::Dispatch() {
    if (contactEvents_.empty() && triggerEvents_.empty()) return;
    for (const ContactEvent& e : contactEvents_) {
        DispatchContact(e, true);
        DispatchContact(e, false);
    }
    for (const TriggerEvent& e : triggerEvents_) {
        for (int side = 0; side < 2; ++side) {
            // Fetched again for each side, because the first side's handlers may have destroyed
            // either collider; the second side is then not called.
            Collider* t = e.trigger.get();
            Collider* o = e.other.get();
            if (!t || !o) break;
            Collider* self = side == 0 ? t : o;
            GameObject* other = side == 0 ? o->gameObject() : t->gameObject();
            switch (e.phase) {
                case TriggerPhase::Enter:
                    SendToSide(self, "OnTriggerEnter", [other](Component* x) { x->OnTriggerEnter(other); });
                    break;
                case TriggerPhase::Stay:
                    SendToSide(self, "OnTriggerStay", [other](Component* x) { x->OnTriggerStay(other); });
                    break;
                case TriggerPhase::Exit:
                    SendToSide(self, "OnTriggerExit", [other](Component* x) { x->OnTriggerExit(other); });
                    break;
            }
        }
    }
}

// ---- queries ----

namespace {
// The negated comparisons also turn away NaN. Direction (0, 0, 5) with maxDistance 20 ends 20
// units along z, as only the heading of direction counts; an infinite distance becomes
// kMaxRayLength.
bool RayEnds(const Vec3& origin, const Vec3& direction, float maxDistance, btVector3& from, btVector3& to, float& length) {
    float len = glm::length(direction);
    if (!(len > 1e-9f) || !(maxDistance > 0)) return false;
    length = std::isfinite(maxDistance) ? std::min(maxDistance, Physics::kMaxRayLength) : Physics::kMaxRayLength;
    from = ToBt(origin);
    to = ToBt(origin + direction / len * length);
    return true;
}

// The fraction runs from 0 at from to 1 at to: 0.25 on a ray of length 20 is a distance of 5. A
// zero normal is passed on as it is, since normalising it would divide by zero.
void FillHit(RaycastHit& hit, Collider* c, const btVector3& from, const btVector3& to, btScalar fraction, const btVector3& normal,
             float length) {
    hit.collider = c;
    hit.gameObject = c->gameObject();
    hit.rigidbody = c->attachedRigidbody();
    hit.transform = hit.rigidbody ? hit.rigidbody->transform() : c->transform();
    hit.point = FromBt(from.lerp(to, fraction));
    hit.normal = FromBt(normal.length2() > 0 ? normal.normalized() : normal);
    hit.distance = fraction * length;
}
}  // namespace

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance, int layerMask,
                           bool queryTriggers) {
    btVector3 from, to;
    float length = 0;
    if (!RayEnds(origin, direction, maxDistance, from, to, length)) return false;
    // Builds pending shapes, so a collider enabled a moment ago can be hit. Transforms moved since
    // the last step are not pushed here; that is what SyncTransforms is for.
    Sync();
    ClosestRay cb;
    cb.filter = {queryObject_.get(), layerMask, queryTriggers};
    world_->rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    Collider* c = ColliderOf(cb.m_collisionObject, cb.child);
    if (!c) return false;
    // hit is written only on success; when the result is false the caller's value is unchanged.
    FillHit(hit, c, from, to, cb.m_closestHitFraction, cb.normal, length);
    return true;
}

int PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction, std::vector<RaycastHit>& out, float maxDistance,
                             int layerMask, bool queryTriggers) {
    out.clear();
    btVector3 from, to;
    float length = 0;
    if (!RayEnds(origin, direction, maxDistance, from, to, length)) return 0;
    Sync();
    std::vector<RawHit>& hits = rayScratch_;
    hits.clear();
    AllRays cb;
    cb.filter = {queryObject_.get(), layerMask, queryTriggers};
    cb.hits = &hits;
    world_->rayTest(from, to, cb);
    // Has to come before the loop, which keeps the first hit it sees for a collider and so relies
    // on the nearest one coming first.
    std::sort(hits.begin(), hits.end(), [](const RawHit& a, const RawHit& b) { return a.fraction < b.fraction; });
    for (const RawHit& h : hits) {
        Collider* c = ColliderOf(h.object, h.child);
        // A mesh reports each face it crosses; keep the nearest per collider.
        if (!c || std::any_of(out.begin(), out.end(), [c](const RaycastHit& x) { return x.collider == c; })) continue;
        RaycastHit hit;
        FillHit(hit, c, from, to, h.fraction, ToBt(h.normal), length);
        out.push_back(hit);
    }
    return static_cast<int>(out.size());
}

int PhysicsWorld::OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& out, int layerMask, bool queryTriggers) {
    out.clear();
    // Refuses zero, negative and NaN radii. out is already empty by then, so no results of an
    // earlier call remain.
    if (!(radius > 0)) return 0;
    Sync();
    querySphere_->setUnscaledRadius(radius);
    // The pose is all the query object needs, as it is handed straight to contactTest. It is also
    // the filter's skip object, by which OverlapTest tells the two sides of a contact apart.
    queryObject_->setWorldTransform(Pose(center, QuatIdentity()));
    OverlapTest cb;
    cb.filter = {queryObject_.get(), layerMask, queryTriggers};
    cb.out = &out;
    world_->contactTest(queryObject_.get(), cb);
    return static_cast<int>(out.size());
}

}  // namespace rifle
