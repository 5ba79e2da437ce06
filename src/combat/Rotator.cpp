/*
 * Advances its own clock, samples the curve there and adds the result to the current yaw. Pitch
 * and roll are written as 0, so a tilt set elsewhere does not last.
 */
#include "combat/Rotator.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

using namespace rifle;

RIFLEMAN_COMPONENT(Rotator);

void Rotator::Describe(TypeInfo<Rotator>& t) {
    t.field("curve", &Rotator::curve).field("speed", &Rotator::speed).field("time", &Rotator::time);
}

void Rotator::Update() {
    time += Time::deltaTime;
    float value = curve.Evaluate(time);
    float yaw = transform()->eulerAngles().y;
    transform()->SetEulerAngles(Vec3(0, yaw + value * speed, 0));
}
