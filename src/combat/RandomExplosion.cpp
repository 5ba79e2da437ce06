/*
 * Start sets a repeating call to GenMins, which spawns one pooled explosion per call or quietly
 * skips its turn.
 */
#include "combat/RandomExplosion.h"

#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/framework/ObjectPool.h"
#include "state/GlobalConstant.h"

using namespace rifle;

RIFLEMAN_COMPONENT(RandomExplosion);

void RandomExplosion::Describe(TypeInfo<RandomExplosion>& t) {
    t.field("minPo", &RandomExplosion::minPo).operation("GenMins", &RandomExplosion::GenMins);
}

// GenMins is named by string here and registered under the same string in Describe, so a rename
// has to change both.
void RandomExplosion::Start() { InvokeRepeating("GenMins", 2.0f, 3.0f); }

void RandomExplosion::GenMins() {
    if (GlobalConstant::isGameOver || GlobalConstant::isSuccess) return;
    if (minPo.empty()) return;
    // With three points the bounds are 0 and 2, and the pick is 0 or 1.
    int index = Random::Range(0, static_cast<int>(minPo.size()) - 1);
    Transform* point = minPo[static_cast<size_t>(index)].get();
    if (!point) return;
    if (!ObjectPool::Instance) {
        // warned_ keeps a scene without a pool from logging this error every 3 s.
        if (!warned_) Log::Error("RandomExplosion on " + ObjectPath(gameObject()) + ": no object pool in the scene");
        warned_ = true;
        return;
    }
    ObjectPool::Instance->SpawnPooledObj(kPoolIndex, point->position(), QuatIdentity());
}
