/*
 * Keeps the depth of field focused on whatever lies straight ahead, by casting a ray each frame
 * and shifting the focus at a constant speed.
 */
#include "effects/SetDofFocusPointToCameraRay.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"
#include "platform/physics/Physics.h"
#include "platform/render/DepthOfField.h"

using namespace rifle;

RIFLEMAN_COMPONENT(SetDofFocusPointToCameraRay);

void SetDofFocusPointToCameraRay::Update() {
    Transform* t = transform();
    const Vec3 origin = t->position();
    const Vec3 forward = t->forward();
    RaycastHit hit;
    if (!Physics::Raycast(origin, forward, hit)) return;
    const float distance = glm::length(hit.point - origin);
    if (DepthOfField* dof = GetComponent<DepthOfField>()) {
        const float step = Time::deltaTime * lerpSpeed;
        const float gap = distance - dof->focusDistance;
        // With a speed of 2 and a frame of 0.02 s the step is 0.04, so a focus of 5 heading for 9
        // becomes 5.04. A gap within one step lands exactly on the distance, which keeps the focus
        // from swinging around it.
        dof->focusDistance = std::abs(gap) <= step ? distance : dof->focusDistance + (gap > 0 ? step : -step);
    }
    // Recorded even when the object has no DepthOfField.
    currentHitObject = hit.gameObject;
    Debug::DrawRay(origin, forward * hit.distance);
}
