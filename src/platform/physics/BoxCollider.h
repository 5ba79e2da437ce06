#pragma once
// A box around the object's origin (plus center), size in local units.

#include "platform/physics/Collider.h"

namespace rifle {

class BoxCollider : public Collider {
public:
    Vec3 size() const { return size_; }
    void SetSize(Vec3 s);

    static void Describe(TypeInfo<BoxCollider>& t);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale, bool forBody) override;
    void LocalBounds(Vec3& min, Vec3& max) const override;

private:
    Vec3 size_{1, 1, 1};
};

}  // namespace rifle
