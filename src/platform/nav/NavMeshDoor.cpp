/*
 * Opens a door once the body found below it turns dynamic, and hands NavMeshSystem the door's box
 * for the build and the door itself when it opens.
 */
#include "platform/nav/NavMeshDoor.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/nav/NavMeshSystem.h"
#include "platform/physics/Rigidbody.h"

namespace rifle {

RIFLEMAN_COMPONENT(NavMeshDoor);

void NavMeshDoor::Describe(TypeInfo<NavMeshDoor>& t) {
    t.field("center", &NavMeshDoor::center)
        .field("size", &NavMeshDoor::size)
        .field("isOpen", &NavMeshDoor::isOpen)
        .operation("Open", &NavMeshDoor::Open);
}

void NavMeshDoor::WorldCorners(Vec3 out[8]) const {
    // A negative size would swap bottom and top; Rebuild takes the first four corners, in ring
    // order, as the footprint.
    const Vec3 h = glm::abs(size) * 0.5f;
    const Transform* t = transform();
    int i = 0;
    for (float y : {-h.y, h.y})
        for (Vec3 c : {Vec3(-h.x, y, -h.z), Vec3(h.x, y, -h.z), Vec3(h.x, y, h.z), Vec3(-h.x, y, h.z)})
            out[i++] = t->TransformPoint(center + c);
}

void NavMeshDoor::Start() { watched_ = GetComponentInChildren<Rigidbody>(true); }

void NavMeshDoor::Update() {
    if (!isOpen && watched_ && !watched_->isKinematic()) Open();
}

void NavMeshDoor::Open() {
    // A door already open keeps its flags, since Rebuild reads isOpen itself.
    if (isOpen) return;
    isOpen = true;
    if (auto* nav = GetSystem<NavMeshSystem>()) nav->OpenDoor(*this);
}

}  // namespace rifle
