/*
 * Turns a radius into a Bullet sphere and a local box, and marks the collider dirty when the
 * radius is set.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>

namespace rifle {

RIFLEMAN_COMPONENT(SphereCollider);

void SphereCollider::SetRadius(float r) {
    radius_ = std::max(0.0f, r);
    MarkDirty();
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const Vec3& scale, bool) {
    // Radius 0.5 under scale (1, 3, 2) gives a ball of 1.5.
    return std::make_unique<btSphereShape>(radius_ * std::max({scale.x, scale.y, scale.z}));
}

void SphereCollider::LocalBounds(Vec3& min, Vec3& max) const {
    min = Vec3(-radius_);
    max = Vec3(radius_);
}

void SphereCollider::Describe(TypeInfo<SphereCollider>& t) {
    DescribeCollider(t);
    t.property("radius", &SphereCollider::radius, &SphereCollider::SetRadius);
}

}  // namespace rifle
