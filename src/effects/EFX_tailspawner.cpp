/*
 * Drops short-lived copies of a template around the moving object at a timed interval. Each frame
 * compares the game time with the last drop, kept in `timetemp`, and most of the work is skipped
 * until the interval has passed.
 */
#include "effects/EFX_tailspawner.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"

using namespace rifle;

RIFLEMAN_COMPONENT(EFX_tailspawner);

void EFX_tailspawner::Describe(TypeInfo<EFX_tailspawner>& t) {
    t.field("ObjectSpawn", &EFX_tailspawner::ObjectSpawn)
        .field("SpawnRate", &EFX_tailspawner::SpawnRate)
        .field("AreaSpawnSize", &EFX_tailspawner::AreaSpawnSize)
        .field("timetemp", &EFX_tailspawner::timetemp);
}

void EFX_tailspawner::Update() {
    const double now = Time::time;
    // At most one copy comes per frame, and the next wait counts from the actual drop: with a rate
    // of 0.2, a drop at 1.05 allows the next from 1.25 on.
    if (now < static_cast<double>(timetemp) + SpawnRate) return;
    const int a = Random::Range(-AreaSpawnSize, AreaSpawnSize);
    const int b = Random::Range(-AreaSpawnSize, AreaSpawnSize);
    if (ObjectSpawn.valid()) {
        const Vec3 at = transform()->position() + Vec3(static_cast<float>(a), 0, static_cast<float>(b));
        if (GameObject* copy = Instantiate(ObjectSpawn, at, QuatIdentity())) Destroy(copy, kCopyLifetime);
    }
    // Restarted even when no template is set, so the check stays on its interval.
    timetemp = static_cast<float>(now);
}
