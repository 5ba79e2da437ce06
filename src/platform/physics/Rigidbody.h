#pragma once
// A body the physics world moves. Its shape is made of the colliders on its
// object and on the children below it (down to the next Rigidbody); the
// centre of mass is the object's origin.
//
// Dynamic bodies: each step the world writes their pose into the object's
// transform. Moving such an object by code teleports the body (the world
// sees that the transform is not where it left it); so does setting
// `position` / `rotation` here.
// Kinematic bodies: the world reads the object's pose each step and moves
// the body there, pushing dynamic bodies out of the way. Switching
// isKinematic off at run time hands the body to the simulation.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/TypeInfo.h"

class btRigidBody;
class btCompoundShape;
struct btDefaultMotionState;

namespace rifle {

class Collider;
class PhysicsWorld;

enum class ForceMode {
    Force,           // mass × distance / s², over the next step
    Acceleration,    // distance / s², over the next step, mass ignored
    Impulse,         // mass × distance / s, at once
    VelocityChange,  // distance / s, at once, mass ignored
};

enum class RigidbodyInterpolation { None, Interpolate, Extrapolate };

// Bit flags for Rigidbody::constraints.
struct RigidbodyConstraints {
    static constexpr int None = 0;
    static constexpr int FreezePositionX = 1 << 1;
    static constexpr int FreezePositionY = 1 << 2;
    static constexpr int FreezePositionZ = 1 << 3;
    static constexpr int FreezeRotationX = 1 << 4;
    static constexpr int FreezeRotationY = 1 << 5;
    static constexpr int FreezeRotationZ = 1 << 6;
    static constexpr int FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ;
    static constexpr int FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ;
    static constexpr int FreezeAll = FreezePosition | FreezeRotation;
};

class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float m);
    bool isKinematic() const { return isKinematic_; }
    void SetKinematic(bool on);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool on);
    // Fraction of speed lost per second, roughly (0 = none).
    float drag() const { return drag_; }
    void SetDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d);
    // Stored for the renderer; the simulation does not use it.
    RigidbodyInterpolation interpolation() const { return interpolation_; }
    void SetInterpolation(RigidbodyInterpolation i) { interpolation_ = i; }
    int constraints() const { return constraints_; }
    void SetConstraints(int flags);
    // Speed under which the body may fall asleep (0: never sleeps).
    float sleepThreshold() const { return sleepThreshold_; }
    void SetSleepThreshold(float v);

    Vec3 velocity() const;
    void SetVelocity(Vec3 v);
    // Radians per second about the world axes.
    Vec3 angularVelocity() const;
    void SetAngularVelocity(Vec3 w);
    // The body's pose; setting it teleports body and object at once.
    Vec3 position() const;
    void SetPosition(Vec3 p);
    Quat rotation() const;
    void SetRotation(Quat q);

    void AddForce(Vec3 force, ForceMode mode);
    void AddForce(Vec3 force) { AddForce(force, ForceMode::Force); }
    void AddRelativeForce(Vec3 localForce, ForceMode mode);
    void AddTorque(Vec3 torque, ForceMode mode);
    void AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode);
    // A push away from `explosionPosition`, full at the centre and falling
    // off linearly to nothing at `radius` (radius 0: no fall-off). The
    // direction is taken from the centre moved down by upwardsModifier, so
    // a positive value throws bodies upwards.
    void AddExplosionForce(float force, Vec3 explosionPosition, float radius, float upwardsModifier, ForceMode mode);
    void AddExplosionForce(float force, Vec3 explosionPosition, float radius) {
        AddExplosionForce(force, explosionPosition, radius, 0, ForceMode::Force);
    }

    // Kinematic bodies: where to be at the next step (dynamic ones teleport).
    void MovePosition(Vec3 p);
    void MoveRotation(Quat q);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    // The colliders that make up the shape, in child order.
    const std::vector<Collider*>& colliders() const { return colliders_; }
    bool inWorld() const { return body_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeInfo<Rigidbody>& t);

private:
    friend class PhysicsWorld;
    void ApplySettings();   // flags, gravity, damping, factors onto body_
    void ApplyMass();       // mass and inertia from the current shape
    void Wake();
    Vec3 ExplosionImpulse(float force, const Vec3& centre, float radius, float upwardsModifier) const;

    float mass_ = 1.0f;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
    int constraints_ = RigidbodyConstraints::None;
    float sleepThreshold_ = 0.05f;
    Vec3 pendingVelocity_{0, 0, 0};  // kept while the body is out of the world
    Vec3 pendingAngularVelocity_{0, 0, 0};

    // Managed by PhysicsWorld.
    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btDefaultMotionState> motion_;
    std::vector<Collider*> colliders_;
    bool shapeDirty_ = false;
    Vec3 syncedPosition_{0, 0, 0};  // the transform pose as the world last left it
    Quat syncedRotation_ = QuatIdentity();
    std::uint32_t syncedVersion_ = UINT32_MAX;  // the transform's worldVersion() when synced
    Vec3 preStepVelocity_{0, 0, 0};
    bool preStepActive_ = false;
};

}  // namespace rifle
