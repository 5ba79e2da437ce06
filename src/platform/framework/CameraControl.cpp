/*
 * Gives other code the player through the main camera, and after the frame's updates copies the
 * position and rotation of eyes onto this object.
 */
#include "platform/framework/CameraControl.h"

#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"

namespace rifle {

RIFLEMAN_COMPONENT(CameraControl);

void CameraControl::Describe(TypeInfo<CameraControl>& t) {
    t.field("playerObj", &CameraControl::playerObj).field("eyes", &CameraControl::eyes);
}

GameObject* CameraControl::MainPlayer() {
    Camera* cam = Camera::main();
    if (!cam) return nullptr;
    auto* c = cam->GetComponent<CameraControl>();
    // The controller may sit above the camera, so parents are searched when the camera itself has
    // none.
    if (!c) c = cam->GetComponentInParent<CameraControl>();
    return c ? c->playerObj.get() : nullptr;
}

void CameraControl::LateUpdate() {
    if (!eyes || transform()->IsChildOf(eyes->transform())) return;
    transform()->SetPosition(eyes->transform()->position());
    transform()->SetRotation(eyes->transform()->rotation());
}

}  // namespace rifle
