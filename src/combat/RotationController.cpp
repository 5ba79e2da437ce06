/*
 * Adds a small turn about the object's own axes each frame, scaled by frame time so the rate does
 * not depend on frame rate. At 0.02 s the default speeds give 0.4, 0.8 and 1.6 degrees.
 */
#include "combat/RotationController.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

using namespace rifle;

RIFLEMAN_COMPONENT(RotationController);

void RotationController::Describe(TypeInfo<RotationController>& t) {
    t.field("speedX", &RotationController::speedX)
        .field("speedY", &RotationController::speedY)
        .field("speedZ", &RotationController::speedZ);
}

void RotationController::Update() {
    transform()->Rotate(Vec3(speedX, speedY, speedZ) * Time::deltaTime, Transform::Space::Self);
}
