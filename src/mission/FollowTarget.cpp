/*
 * Moves the rig by a share of the remaining distance each frame, so it slows as it nears the
 * target, and then aims the camera from the new position.
 */
#include "mission/FollowTarget.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

using namespace rifle;

RIFLEMAN_COMPONENT(FollowTarget);

void FollowTarget::Describe(TypeInfo<FollowTarget>& t) {
    t.field("target", &FollowTarget::target)
        .field("startcamera", &FollowTarget::startcamera)
        .field("speed", &FollowTarget::speed);
}

void FollowTarget::Start() { Aim(); }

void FollowTarget::Update() {
    Transform* goal = target.get();
    if (!goal) return;
    // A long frame must not carry the rig past its target.
    const float k = std::clamp(speed * Time::deltaTime, 0.0f, 1.0f);
    const Vec3 from = transform()->position();
    // At speed 1 a 0.1 s frame gives k = 0.1, so a gap of 10 shrinks to 9.
    transform()->SetPosition(from + (goal->position() - from) * k);
    Aim();
}

void FollowTarget::Aim() {
    Transform* cam = startcamera.get();
    Transform* goal = target.get();
    // Two points in the same place give no direction to look in.
    if (cam && goal && glm::length(goal->position() - cam->position()) > 1e-4f) cam->LookAt(*goal);
}
