#pragma once
// A capsule along one local axis (direction 0 = X, 1 = Y, 2 = Z); height is
// end to end, caps included, and never less than twice the radius.

#include "platform/physics/Collider.h"

namespace rifle {

class CapsuleCollider : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float r);
    float height() const { return height_; }
    void SetHeight(float h);
    int direction() const { return direction_; }
    void SetDirection(int axis);

    static void Describe(TypeInfo<CapsuleCollider>& t);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale, bool forBody) override;
    void LocalBounds(Vec3& min, Vec3& max) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace rifle
