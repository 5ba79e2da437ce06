#include "platform/framework/SpawnOnEnable.h"

#include "platform/engine/GameObject.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace rifle {

RIFLEMAN_COMPONENT(SpawnOnEnable);

void SpawnOnEnable::OnEnable() {
    if (!prefab.valid()) return;
    Vec3 at = transform()->position();
    if (dropToGround) {
        // Static colliders only: a body (the exploding barrel itself, a soldier) is not the ground.
        for (const RaycastHit& hit : Physics::RaycastAll(at + Vec3(0, 0.5f, 0), Vec3(0, -1, 0), groundReach + 0.5f)) {
            if (hit.rigidbody) continue;
            at = hit.point;
            break;
        }
    }
    Instantiate(prefab, at, QuatIdentity());
}

}  // namespace rifle
