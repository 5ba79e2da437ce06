#pragma once
// A ball; a non-uniform scale takes its largest axis.

#include "platform/physics/Collider.h"

namespace rifle {

class SphereCollider : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float r);

    static void Describe(TypeInfo<SphereCollider>& t);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale, bool forBody) override;
    void LocalBounds(Vec3& min, Vec3& max) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace rifle
