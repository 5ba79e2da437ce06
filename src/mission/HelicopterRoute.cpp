/*
 * Flies the object along its route one frame at a time until its explosive has detonated. Update
 * tests for that first, then picks the goal point and either advances routeIndex or moves and
 * turns; a frame that advances the index does not move.
 */
#include "mission/HelicopterRoute.h"

#include <algorithm>
#include <cmath>

#include "mission/NavigationObjective.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Time.h"
#include "platform/physics/Rigidbody.h"

using namespace rifle;

RIFLEMAN_COMPONENT(HelicopterRoute);

void HelicopterRoute::Describe(TypeInfo<HelicopterRoute>& t) {
    t.field("route", &HelicopterRoute::route)
        .field("speed", &HelicopterRoute::speed)
        .field("turnSpeed", &HelicopterRoute::turnSpeed)
        .field("arriveDistance", &HelicopterRoute::arriveDistance)
        .field("routeIndex", &HelicopterRoute::routeIndex)
        .field("crashed", &HelicopterRoute::crashed)
        .field("explosive", &HelicopterRoute::explosive);
}

void HelicopterRoute::Start() {
    if (!explosive) explosive = GetComponent<ExplosiveObject>();
}

// Once the body is no longer kinematic, physics moves it; crashed keeps Update from writing the
// transform against it.
void HelicopterRoute::Crash() {
    crashed = true;
    if (Rigidbody* body = GetComponent<Rigidbody>()) {
        body->SetKinematic(false);
        body->SetUseGravity(true);
    }
    if (NavigationObjective* mark = GetComponent<NavigationObjective>()) mark->SetEnabled(false);
}

void HelicopterRoute::Update() {
    if (crashed) return;
    if (ExplosiveObject* e = explosive.get(); e && e->detonated()) {
        Crash();
        return;
    }
    if (route.empty()) return;
    const int n = static_cast<int>(route.size());
    routeIndex = std::clamp(routeIndex, 0, n - 1);
    Transform* goal = route[routeIndex].get();
    if (!goal) {
        routeIndex = (routeIndex + 1) % n;
        return;
    }
    Transform* me = transform();
    const Vec3 to = goal->position() - me->position();
    const float distance = glm::length(to);
    // With arriveDistance at zero or more, this return also keeps a zero distance out of the
    // division below.
    if (distance <= arriveDistance) {
        routeIndex = (routeIndex + 1) % n;
        return;
    }
    const float dt = Time::deltaTime;
    // The min stops the step at the goal instead of beyond it.
    me->SetPosition(me->position() + to / distance * std::min(distance, speed * dt));
    const Vec3 flat{to.x, 0.0f, to.z};
    // Height is dropped so the nose stays level; a goal straight above or below gives no heading,
    // and the rotation is left alone.
    if (glm::dot(flat, flat) > 1e-6f) {
        const Quat want = QuatLookRotation(glm::normalize(flat));
        const Quat now = me->rotation();
        // A quaternion and its negative are the same rotation, hence the abs; the min keeps
        // rounding above 1 from making acos return NaN.
        const float angle = glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(now, want)))));
        const float step = turnSpeed * dt;
        // At 90 degrees a second and a 0.05 s frame the step is 4.5, so a 90 degree turn slerps by
        // 0.05 of the way.
        me->SetRotation(angle <= step ? want : glm::slerp(now, want, step / angle));
    }
}
