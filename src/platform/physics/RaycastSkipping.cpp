/*
 * Finds the nearest ray hit outside one transform's subtree by filtering a sorted hit list.
 */
#include "platform/physics/RaycastSkipping.h"

#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/physics/Physics.h"

namespace rifle {

bool RaycastSkipping(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask, const Transform* skip,
                     RaycastHit& hit) {
    // Keeps its capacity between calls; being shared, it must not be used by two threads at once.
    static std::vector<RaycastHit> hits;
    if (!skip) return Physics::Raycast(origin, direction, hit, maxDistance, layerMask);
    Physics::RaycastAll(origin, direction, hits, maxDistance, layerMask);
    // Nearest first, so the first hit kept is the answer.
    for (const RaycastHit& h : hits) {
        const Transform* t = h.gameObject ? h.gameObject->transform() : nullptr;
        if (t && (t == skip || t->IsChildOf(skip))) continue;
        hit = h;
        return true;
    }
    return false;
}

}  // namespace rifle
