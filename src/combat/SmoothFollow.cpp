/*
 * Chases a target with the camera and finishes the return to normal time. Start resets two shared
 * flags and releases the fire button. Each Update eases the time scale while `timeReset` is set,
 * target or not, then moves the camera and turns it.
 */
#include "combat/SmoothFollow.h"

#include <algorithm>

#include "platform/engine/Time.h"
#include "platform/engine/TimeScale.h"
#include "state/GlobalConstant.h"

using namespace rifle;

RIFLEMAN_COMPONENT(SmoothFollow);

void SmoothFollow::Describe(TypeInfo<SmoothFollow>& t) {
    t.field("target", &SmoothFollow::target)
        .field("offset", &SmoothFollow::offset)
        .field("smothTime", &SmoothFollow::smothTime)
        .field("diserPosition", &SmoothFollow::diserPosition)
        .field("smothPosition", &SmoothFollow::smothPosition)
        .field("lookTarget", &SmoothFollow::lookTarget)
        .field("lookOffset", &SmoothFollow::lookOffset)
        .field("inputControl", &SmoothFollow::inputControl);
}

void SmoothFollow::Start() {
    GlobalConstant::actionCameStop = false;
    GlobalConstant::isFastPoint = false;
    if (!inputControl) inputControl = FindObjectOfType<InputControl>();
    if (InputControl* in = inputControl.get()) in->fireHold = false;
}

Vec3 SmoothFollow::LookPoint() const {
    if (Transform* l = lookTarget.get()) return l->position() + lookOffset;
    Transform* t = target.get();
    return t ? t->position() : transform()->position();
}

void SmoothFollow::Update() {
    if (GlobalConstant::timeReset) {
        float step = 10.0f * Time::deltaTime;
        // Clamped at 1 from either side: 0.95 with a step of 0.16 gives 1, not 1.11.
        TimeScale::Set("kill camera back to normal",
                       Time::timeScale < 1.0f ? std::min(1.0f, Time::timeScale + step) : std::max(1.0f, Time::timeScale - step));
    }
    Transform* t = target.get();
    if (!t) return;
    // Overwritten every frame, so only the x of a configured offset has effect.
    offset.y = 7.0f;
    offset.z = 5.0f;
    diserPosition = t->position() + offset;
    Vec3 here = transform()->position();
    // A larger `smothTime` follows faster: 0.125 over a 0.1 s frame closes 1.25% of the gap.
    smothPosition = glm::mix(here, diserPosition, smothTime * Time::unscaledDeltaTime);
    transform()->SetPosition(smothPosition);
    // Turned after the move, since the direction depends on where the camera now stands.
    transform()->LookAt(LookPoint());
}
