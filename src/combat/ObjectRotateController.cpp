/*
 * Turns an object under the player's drag and eases it back afterwards. The pointer handlers only
 * flip isMouseDraging; Update reads it each frame to choose between following the look axis and
 * returning to the rotation Start saved.
 */
#include "combat/ObjectRotateController.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/TimeScale.h"
#include "platform/input/TouchInput.h"

using namespace rifle;

RIFLEMAN_COMPONENT(ObjectRotateController);

void ObjectRotateController::Describe(TypeInfo<ObjectRotateController>& t) {
    t.field("rotatSpeed", &ObjectRotateController::rotatSpeed)
        .field("isMouseDraging", &ObjectRotateController::isMouseDraging)
        .field("idleRotation", &ObjectRotateController::idleRotation);
}

void ObjectRotateController::Start() {
    TimeScale::Set("turnable display", 1.0f);
    idleRotation = transform()->rotation();
}

void ObjectRotateController::OnPointerDown(const PointerEvent&) { isMouseDraging = true; }

void ObjectRotateController::OnPointerUp(const PointerEvent&) { isMouseDraging = false; }

// A drag cut short by the object going away must not hold it turned.
void ObjectRotateController::OnDisable() { isMouseDraging = false; }

void ObjectRotateController::Update() {
    Transform* t = transform();
    if (isMouseDraging) {
        // An axis reading of 1 at rotatSpeed 200 gives about -3.49 degrees; frame time plays no
        // part here.
        float degrees = -(TouchInput::GetAxis("Mouse X") * rotatSpeed * kDegreesPerAxisUnit);
        t->Rotate(kVecUp, degrees, Transform::Space::World);
    } else {
        // Covers a share of the remaining angle: 4% in a 0.02 s frame, all of it from 0.5 s up.
        t->SetRotation(glm::slerp(t->rotation(), idleRotation, Clamp01(2.0f * Time::deltaTime)));
    }
}
