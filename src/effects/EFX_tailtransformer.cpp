/*
 * Steers its object through space by chasing random points. `Update` first renews `target` when
 * the interval since `timetemp` has passed, then turns the object and moves it along its new
 * forward axis. The path therefore bends towards the target instead of heading straight for it.
 */
#include "effects/EFX_tailtransformer.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"

using namespace rifle;

RIFLEMAN_COMPONENT(EFX_tailtransformer);

void EFX_tailtransformer::Describe(TypeInfo<EFX_tailtransformer>& t) {
    t.field("target", &EFX_tailtransformer::target)
        .field("DirectionRandomMax", &EFX_tailtransformer::DirectionRandomMax)
        .field("DirectionRandomMin", &EFX_tailtransformer::DirectionRandomMin)
        .field("Speed", &EFX_tailtransformer::Speed)
        .field("redirectRate", &EFX_tailtransformer::redirectRate)
        .field("timetemp", &EFX_tailtransformer::timetemp);
}

void EFX_tailtransformer::Update() {
    const double now = Time::time;
    const float dt = Time::deltaTime;
    // Between picks the old target stays, so the object can reach and pass it.
    if (now >= static_cast<double>(timetemp) + redirectRate) {
        target = Vec3(Random::Range(DirectionRandomMin.x, DirectionRandomMax.x), Random::Range(DirectionRandomMin.y, DirectionRandomMax.y),
                      Random::Range(DirectionRandomMin.z, DirectionRandomMax.z));
        timetemp = static_cast<float>(now);
    }
    Transform* t = transform();
    const Quat look = QuatLookRotation(target - t->position());
    // At 60 frames a second the share is about 0.17; from 0.1 s a frame on it is held at 1, since
    // a larger share would turn past the target.
    t->SetRotation(glm::slerp(t->rotation(), look, std::min(dt * 10.0f, 1.0f)));
    t->SetPosition(t->position() + t->forward() * Speed * dt);
}
