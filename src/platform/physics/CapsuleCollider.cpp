/*
 * Keeps a capsule's sizes in range and turns them into a Bullet shape along the chosen axis, or
 * into the plain box that Collider::AppendTriangles uses.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>

#include <stdexcept>
#include <string>

namespace rifle {

RIFLEMAN_COMPONENT(CapsuleCollider);

void CapsuleCollider::SetRadius(float r) {
    radius_ = std::max(0.0f, r);
    MarkDirty();
}

void CapsuleCollider::SetHeight(float h) {
    height_ = std::max(0.0f, h);
    MarkDirty();
}

void CapsuleCollider::SetDirection(int axis) {
    // Checked because direction_ indexes vectors in CreateShape and LocalBounds.
    if (axis < 0 || axis > 2) throw std::invalid_argument("direction is 0 (X), 1 (Y) or 2 (Z), got " + std::to_string(axis));
    direction_ = axis;
    MarkDirty();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const Vec3& scale, bool) {
    const int a = direction_;
    float along = scale[a];
    // The other two axes, wrapping round: for direction 1 they are 2 and 0. The cross-section
    // stays a circle, so the larger scale wins.
    float across = std::max(scale[(a + 1) % 3], scale[(a + 2) % 3]);
    float r = radius_ * across;
    // Bullet wants the length without the caps: height 2 and radius 0.5 give 1. Where the caps use
    // up the height, 0 leaves a sphere.
    float cylinder = std::max(0.0f, height_ * along - 2 * r);
    switch (a) {
        case 0: return std::make_unique<btCapsuleShapeX>(r, cylinder);
        case 2: return std::make_unique<btCapsuleShapeZ>(r, cylinder);
        default: return std::make_unique<btCapsuleShape>(r, cylinder);
    }
}

void CapsuleCollider::LocalBounds(Vec3& min, Vec3& max) const {
    Vec3 half(radius_);
    // Unscaled, as AppendTriangles applies the object's matrix: the defaults give half extents
    // (0.5, 1, 0.5).
    half[direction_] = std::max(radius_, height_ * 0.5f);
    min = -half;
    max = half;
}

void CapsuleCollider::Describe(TypeInfo<CapsuleCollider>& t) {
    DescribeCollider(t);
    t.property("radius", &CapsuleCollider::radius, &CapsuleCollider::SetRadius)
        .property("height", &CapsuleCollider::height, &CapsuleCollider::SetHeight)
        .property("direction", &CapsuleCollider::direction, &CapsuleCollider::SetDirection);
}

}  // namespace rifle
