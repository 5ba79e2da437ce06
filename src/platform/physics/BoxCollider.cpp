#include "platform/physics/BoxCollider.h"

#include <btBulletCollisionCommon.h>

#include "platform/physics/BulletMath.h"

namespace rifle {

RIFLEMAN_COMPONENT(BoxCollider);

void BoxCollider::SetSize(Vec3 s) {
    size_ = glm::abs(s);
    MarkDirty();
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const Vec3& scale, bool) {
    // Bullet keeps the margin inside the half extents, so the box is exact.
    return std::make_unique<btBoxShape>(bt::ToBt(size_ * scale * 0.5f));
}

void BoxCollider::LocalBounds(Vec3& min, Vec3& max) const {
    min = -size_ * 0.5f;
    max = size_ * 0.5f;
}

void BoxCollider::Describe(TypeInfo<BoxCollider>& t) {
    DescribeCollider(t);
    t.property("size", &BoxCollider::size, &BoxCollider::SetSize);
}

}  // namespace rifle
