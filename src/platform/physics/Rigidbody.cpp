/*
 * Keeps a component's physics settings and carries them to a Bullet body that exists only while
 * the PhysicsWorld holds it. Setters store the value first and touch Bullet only if a body is
 * built, so settings can change before enabling or while disabled, whereas forces without a body
 * are dropped. Mass goes through ApplyMass and most other settings through ApplySettings, which
 * rewrites them all together. Dynamic bodies are read from Bullet and woken after a push;
 * kinematic ones follow their transform and ignore forces and velocities.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace rifle {

RIFLEMAN_COMPONENT(Rigidbody);

using bt::FromBt;
using bt::Pose;
using bt::ToBt;

namespace {
// Bullet treats mass 0 as immovable, so a dynamic body's mass is clamped to this. mass_ itself
// keeps the value it was given.
constexpr float kMinMass = 1e-4f;

// Bullet keeps (1 - damping)^t of the speed after t seconds; drag d keeps e^(-d t).
float DragToDamping(float drag) { return drag <= 0 ? 0.0f : 1.0f - std::exp(-drag); }
}  // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    // The world lists bodies by raw pointer, so one that is still built has to leave before this
    // object goes.
    if (world_ && body_) world_->RemoveBody(this);
}

void Rigidbody::OnEnable() {
    // Without a PhysicsWorld the component stays bodiless: setters only store and forces do
    // nothing.
    if (PhysicsWorld* w = GetSystem<PhysicsWorld>()) w->AddBody(this);
}

void Rigidbody::OnDisable() {
    if (world_ && body_) world_->RemoveBody(this);
}

// Needs a built body and world_. It also restarts the sleep timer of a dynamic body, so changing a
// setting wakes it.
void Rigidbody::ApplySettings() {
    btRigidBody* b = body_.get();
    int flags = b->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (isKinematic_) {
        b->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Forced, because Bullet's plain setActivationState will not replace DISABLE_DEACTIVATION,
        // which the dynamic branch must be able to undo after a kinematic spell.
        b->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        b->setCollisionFlags(flags);
        b->forceActivationState(sleepThreshold_ > 0 ? ACTIVE_TAG : DISABLE_DEACTIVATION);
        b->setDeactivationTime(0);
    }
    if (useGravity_) {
        // The flag governs whether Bullet hands world gravity to the body later; clearing it
        // changes nothing now, so gravity is also set here.
        b->setFlags(b->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        b->setGravity(ToBt(world_->gravity()));
    } else {
        b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b->setGravity(btVector3(0, 0, 0));
    }
    // Drag 1 becomes damping 0.632, leaving about 37% of the speed after one second whatever the
    // step length.
    b->setDamping(DragToDamping(drag_), DragToDamping(angularDrag_));
    // A frozen axis gets factor 0, which cancels what forces and contacts would add on it; free
    // axes get 1.
    auto factor = [this](int bit) { return (constraints_ & bit) ? 0.0f : 1.0f; };
    b->setLinearFactor(btVector3(factor(RigidbodyConstraints::FreezePositionX), factor(RigidbodyConstraints::FreezePositionY),
                                 factor(RigidbodyConstraints::FreezePositionZ)));
    b->setAngularFactor(btVector3(factor(RigidbodyConstraints::FreezeRotationX), factor(RigidbodyConstraints::FreezeRotationY),
                                  factor(RigidbodyConstraints::FreezeRotationZ)));
    b->setSleepingThresholds(sleepThreshold_, sleepThreshold_);
}

void Rigidbody::ApplyMass() {
    btRigidBody* b = body_.get();
    if (isKinematic_) {
        // Zero mass gives an infinitely heavy body: it pushes others and contacts cannot push it
        // back.
        b->setMassProps(0, btVector3(0, 0, 0));
    } else {
        float m = std::max(mass_, kMinMass);
        btVector3 inertia(m * 0.1f, m * 0.1f, m * 0.1f);  // no shape yet: a half-metre ball, roughly
        if (compound_->getNumChildShapes() > 0) compound_->calculateLocalInertia(m, inertia);
        b->setMassProps(m, inertia);
        // The gravity force scales with the mass.
        ApplySettings();
    }
    // setMassProps changes only the local inertia; the world-space inverse that torques use is
    // recomputed from it here.
    b->updateInertiaTensor();
}

void Rigidbody::Wake() {
    // Bullet does not integrate forces on a sleeping body, so each push has to be followed by
    // this.
    if (body_ && !isKinematic_) body_->activate(true);
}

// ---- settings ----

void Rigidbody::SetMass(float m) {
    mass_ = m;
    if (body_) ApplyMass();
}

void Rigidbody::SetKinematic(bool on) {
    if (on == isKinematic_) return;
    isKinematic_ = on;
    // The switch changes mass as well as flags, since ApplyMass gives kinematic bodies zero mass,
    // so ApplySettings alone would not do.
    if (body_) world_->RebuildBody(this);
}

void Rigidbody::SetUseGravity(bool on) {
    useGravity_ = on;
    if (body_) ApplySettings();
}

void Rigidbody::SetDrag(float d) {
    drag_ = std::max(0.0f, d);
    if (body_) ApplySettings();
}

void Rigidbody::SetAngularDrag(float d) {
    angularDrag_ = std::max(0.0f, d);
    if (body_) ApplySettings();
}

void Rigidbody::SetConstraints(int flags) {
    constraints_ = flags & RigidbodyConstraints::FreezeAll;
    if (body_) ApplySettings();
}

void Rigidbody::SetSleepThreshold(float v) {
    sleepThreshold_ = std::max(0.0f, v);
    if (body_) ApplySettings();
}

// ---- state ----

Vec3 Rigidbody::velocity() const { return body_ ? FromBt(body_->getLinearVelocity()) : pendingVelocity_; }

void Rigidbody::SetVelocity(Vec3 v) {
    pendingVelocity_ = v;
    if (body_ && !isKinematic_) {
        // The factor strips frozen axes: with X frozen, (3, 0, 4) becomes (0, 0, 4).
        body_->setLinearVelocity(ToBt(v) * body_->getLinearFactor());
        Wake();
    }
}

Vec3 Rigidbody::angularVelocity() const { return body_ ? FromBt(body_->getAngularVelocity()) : pendingAngularVelocity_; }

void Rigidbody::SetAngularVelocity(Vec3 w) {
    pendingAngularVelocity_ = w;
    if (body_ && !isKinematic_) {
        body_->setAngularVelocity(ToBt(w) * body_->getAngularFactor());
        Wake();
    }
}

Vec3 Rigidbody::position() const {
    return body_ && !isKinematic_ ? FromBt(body_->getWorldTransform().getOrigin()) : transform()->position();
}

Quat Rigidbody::rotation() const {
    return body_ && !isKinematic_ ? FromBt(body_->getWorldTransform().getRotation()) : transform()->rotation();
}

namespace {
// Reads the pose from the transform, so callers must write the transform first. Velocities are
// left as they were.
void Teleport(Rigidbody& rb, btRigidBody* body, btDefaultMotionState* motion, btDiscreteDynamicsWorld* world) {
    btTransform pose = Pose(rb.transform()->position(), rb.transform()->rotation());
    motion->setWorldTransform(pose);
    // A kinematic body needs only the motion state, which Bullet reads when it steps. A dynamic
    // one must have its live and interpolated poses replaced, and its bounds updated so the
    // broadphase finds it at the new place before the next step.
    if (!rb.isKinematic()) {
        body->setWorldTransform(pose);
        body->setInterpolationWorldTransform(pose);
        body->activate(true);
        world->updateSingleAabb(body);
    }
}
}  // namespace

void Rigidbody::SetPosition(Vec3 p) {
    transform()->SetPosition(p);
    if (!body_) return;
    Teleport(*this, body_.get(), motion_.get(), world_->bulletWorld());
    syncedPosition_ = transform()->position();
    // Taken after the transform write, so the recorded version includes this move.
    syncedVersion_ = transform()->worldVersion();
}

void Rigidbody::SetRotation(Quat q) {
    transform()->SetRotation(q);
    if (!body_) return;
    Teleport(*this, body_.get(), motion_.get(), world_->bulletWorld());
    syncedRotation_ = transform()->rotation();
    syncedVersion_ = transform()->worldVersion();
}

// Only the transform changes here; a dynamic body's position() keeps returning the old pose until
// the world picks the move up.
void Rigidbody::MovePosition(Vec3 p) { transform()->SetPosition(p); }
void Rigidbody::MoveRotation(Quat q) { transform()->SetRotation(q); }

// ---- forces ----

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    if (!body_ || isKinematic_) return;
    btVector3 f = ToBt(force);
    // The same clamp as in ApplyMass, so multiplying by m exactly cancels Bullet's division:
    // acceleration 3 on mass 2 is force 6.
    float m = std::max(mass_, kMinMass);
    switch (mode) {
        case ForceMode::Force: body_->applyCentralForce(f); break;
        case ForceMode::Acceleration: body_->applyCentralForce(f * m); break;
        case ForceMode::Impulse: body_->applyCentralImpulse(f); break;
        case ForceMode::VelocityChange: body_->applyCentralImpulse(f * m); break;
    }
    Wake();
}

void Rigidbody::AddRelativeForce(Vec3 localForce, ForceMode mode) { AddForce(rotation() * localForce, mode); }

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
    if (!body_ || isKinematic_) return;
    btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force: body_->applyTorque(t); break;
        case ForceMode::Impulse: body_->applyTorqueImpulse(t); break;
        case ForceMode::Acceleration:
            // Applied to the velocity at once, which avoids needing the inertia: 10 over a 0.02 s
            // step adds 0.2 rad/s.
            body_->setAngularVelocity(body_->getAngularVelocity() + t * body_->getAngularFactor() * Time::fixedDeltaTime);
            break;
        case ForceMode::VelocityChange:
            body_->setAngularVelocity(body_->getAngularVelocity() + t * body_->getAngularFactor());
            break;
    }
    Wake();
}

void Rigidbody::AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
    if (!body_ || isKinematic_) return;
    btVector3 f = ToBt(force);
    // World-space arm from the body's origin. Force (0, 0, 10) at arm (2, 0, 0) also gives torque
    // (0, -20, 0).
    btVector3 rel = ToBt(worldPoint) - body_->getWorldTransform().getOrigin();
    float m = std::max(mass_, kMinMass);
    switch (mode) {
        case ForceMode::Force: body_->applyForce(f, rel); break;
        case ForceMode::Acceleration: body_->applyForce(f * m, rel); break;
        case ForceMode::Impulse: body_->applyImpulse(f, rel); break;
        case ForceMode::VelocityChange: body_->applyImpulse(f * m, rel); break;
    }
    Wake();
}

Vec3 Rigidbody::ExplosionImpulse(float force, const Vec3& centre, float radius, float upwardsModifier) const {
    Vec3 pos = position();
    float dist = glm::length(pos - centre);
    if (radius > 0 && dist > radius) return Vec3(0);
    float falloff = radius > 0 ? 1.0f - dist / radius : 1.0f;
    // The centre is lowered for the direction only; falloff uses the true distance. Body at (4, 0,
    // 0), centre at zero, force 100, radius 10, modifier 3: falloff 0.6, direction (0.8, 0.6, 0),
    // result (48, 36, 0). A radius of zero or less means full force at any distance, and a body
    // exactly on the lowered centre goes straight up.
    Vec3 dir = pos - (centre - kVecUp * upwardsModifier);
    float len = glm::length(dir);
    dir = len > 1e-6f ? dir / len : kVecUp;
    return dir * (force * falloff);
}

void Rigidbody::AddExplosionForce(float force, Vec3 explosionPosition, float radius, float upwardsModifier, ForceMode mode) {
    if (!body_ || isKinematic_) return;
    Vec3 f = ExplosionImpulse(force, explosionPosition, radius, upwardsModifier);
    // Skipping zero keeps bodies out of range asleep, because AddForce would wake them.
    if (f != Vec3(0)) AddForce(f, mode);
}

// ---- sleep ----

void Rigidbody::Sleep() {
    // At threshold 0 the body is in DISABLE_DEACTIVATION, which the setActivationState call below
    // could not replace.
    if (!body_ || isKinematic_ || sleepThreshold_ <= 0) return;
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    body_->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() { Wake(); }

bool Rigidbody::IsSleeping() const { return body_ && !isKinematic_ && !body_->isActive(); }

// Properties are bound to the setters, not the fields, so a value set through them also reaches a
// live body.
void Rigidbody::Describe(TypeInfo<Rigidbody>& t) {
    t.property("mass", &Rigidbody::mass, &Rigidbody::SetMass)
        .property("isKinematic", &Rigidbody::isKinematic, &Rigidbody::SetKinematic)
        .property("useGravity", &Rigidbody::useGravity, &Rigidbody::SetUseGravity)
        .property("drag", &Rigidbody::drag, &Rigidbody::SetDrag)
        .property("angularDrag", &Rigidbody::angularDrag, &Rigidbody::SetAngularDrag)
        .property("interpolation", &Rigidbody::interpolation, &Rigidbody::SetInterpolation)
        .property("constraints", &Rigidbody::constraints, &Rigidbody::SetConstraints)
        .property("sleepThreshold", &Rigidbody::sleepThreshold, &Rigidbody::SetSleepThreshold)
        .property("velocity", &Rigidbody::velocity, &Rigidbody::SetVelocity)
        .property("angularVelocity", &Rigidbody::angularVelocity, &Rigidbody::SetAngularVelocity)
        .operation("AddForce", static_cast<void (Rigidbody::*)(Vec3, ForceMode)>(&Rigidbody::AddForce))
        .operation("AddRelativeForce", &Rigidbody::AddRelativeForce)
        .operation("AddTorque", &Rigidbody::AddTorque)
        .operation("AddForceAtPosition", &Rigidbody::AddForceAtPosition)
        .operation("AddExplosionForce",
                   static_cast<void (Rigidbody::*)(float, Vec3, float, float, ForceMode)>(&Rigidbody::AddExplosionForce))
        .operation("MovePosition", &Rigidbody::MovePosition)
        .operation("MoveRotation", &Rigidbody::MoveRotation)
        .operation("Sleep", &Rigidbody::Sleep)
        .operation("WakeUp", &Rigidbody::WakeUp)
        .operation("IsSleeping", &Rigidbody::IsSleeping);
}

}  // namespace rifle
