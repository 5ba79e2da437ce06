#pragma once
// A ray that skips the one casting it: the shots', the sight lines' and the
// player's probes.

#include "platform/engine/Math.h"

namespace rifle {

class Transform;
struct RaycastHit;

// The nearest hit along a ray that is not on `skip` or below it (the
// shooter's own colliders). No allocation once warmed up.
bool RaycastSkipping(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask, const Transform* skip,
                     RaycastHit& hit);

}  // namespace rifle
