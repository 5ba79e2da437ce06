#pragma once
// Conversions between our math types and Bullet's, and the tags on Bullet
// objects that lead back to our components. Only the physics module's own
// .cpp files include this (it pulls in Bullet).

#include <btBulletDynamicsCommon.h>

#include "platform/engine/Math.h"

namespace rifle::bt {

inline btVector3 ToBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 FromBt(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform Pose(const Vec3& p, const Quat& q) { return btTransform(ToBt(q), ToBt(p)); }

// btCollisionObject::getUserIndex(): what getUserPointer() is.
constexpr int kColliderObject = 1;  // a Collider (static or trigger)
constexpr int kBodyObject = 2;      // a Rigidbody (its compound has the colliders)

}  // namespace rifle::bt
