#pragma once
// The effects' random turn: the x, then the y, then the z component of the
// object's rotation quaternion is replaced by the same component of a fresh
// random rotation, and the rotation written back after each step (so it is
// a unit quaternion again); the other components, w included, are those of
// the rotation as it stands at that step.

#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"

namespace effects {

inline void ReplaceRotationComponents(rifle::Transform* t) {
    for (int axis = 0; axis < 3; ++axis) {
        rifle::Quat q = t->rotation();
        const rifle::Quat fresh = rifle::Random::rotationUniform();
        if (axis == 0) q.x = fresh.x;
        if (axis == 1) q.y = fresh.y;
        if (axis == 2) q.z = fresh.z;
        t->SetRotation(q);
    }
}

}  // namespace effects
