#pragma once
// Base of the collider components. A collider on an object with a Rigidbody,
// or on a child of one, is part of that body's shape; any other collider is
// static (moved only by code, which the world notices each step). A trigger
// collider never pushes anything: it reports overlaps instead.
//
// Changes to the shape fields take effect at the next physics step or
// query. Scale is read when the shape is built: after rescaling an object,
// call Rebuild(). Moving the collider's object under another parent is
// noticed at the next step (it may join or leave a body then).

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/TypeInfo.h"

class btCollisionShape;
class btCollisionObject;

namespace rifle {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    Vec3 center() const { return center_; }
    void SetCenter(Vec3 c);
    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool on);

    // The body this collider moves with (also for triggers), or null.
    Rigidbody* attachedRigidbody() const { return attached_; }
    // Rebuilds the shape at the next step (after a scale change).
    void Rebuild() { MarkDirty(); }
    // In the physics world (enabled and active, shape built).
    bool inWorld() const { return registered_; }

    // World-space triangles of the shape (navigation and debugging).
    // Round shapes give their bounding box.
    virtual void AppendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // The shape in the collider's own frame (the centre offset is applied
    // by the caller), with the object's scale applied. forBody: the shape
    // will be part of a moving body (triangle meshes become hulls). Null
    // when the fields give no shape (logged).
    virtual std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale, bool forBody) = 0;
    // The local box that AppendTriangles gives by default.
    virtual void LocalBounds(Vec3& min, Vec3& max) const = 0;
    void MarkDirty();
    static void AppendBox(const Mat4& toWorld, const Vec3& min, const Vec3& max, std::vector<Vec3>& vertices,
                          std::vector<int>& indices);

    template <class T>
    static void DescribeCollider(TypeInfo<T>& t) {
        t.template property<Vec3>("center", &Collider::center, &Collider::SetCenter)
            .template property<bool>("isTrigger", &Collider::isTrigger, &Collider::SetTrigger);
    }

private:
    friend class PhysicsWorld;
    friend class Rigidbody;

    Vec3 center_{0, 0, 0};
    bool isTrigger_ = false;

    // Managed by PhysicsWorld.
    PhysicsWorld* world_ = nullptr;
    bool registered_ = false;      // in the world's collider list
    unsigned long long serial_ = 0;  // order of joining the world (ties and event order)
    bool dirty_ = false;           // shape or owner to be worked out again
    Rigidbody* attached_ = nullptr;
    const Transform* parent_ = nullptr;  // the parent when built (reparenting is noticed)
    bool inBody_ = false;          // a child of attached_'s compound shape
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_;  // static object or trigger ghost
    Vec3 pushedPosition_{0, 0, 0};               // object pose last given to Bullet
    Quat pushedRotation_ = QuatIdentity();
    std::uint32_t pushedVersion_ = UINT32_MAX;   // the transform's worldVersion() when pushed
    std::vector<Collider*> overlaps_;            // triggers: what touched at the last step
};

}  // namespace rifle
