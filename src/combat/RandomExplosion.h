#pragma once
// Explosions going off around the map while the mission runs: from 2 s in,
// every 3 s, the pool's explosion (entry 18) at one of `minPo`. The pick
// leaves out the last point, so with two points only the first is used;
// with one, that one.

#include <vector>

#include "platform/framework/ObjectPool.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/TypeInfo.h"

class RandomExplosion : public rifle::Component {
public:
    static constexpr int kPoolIndex = rifle::ObjectPool::kExplosionEntry;

    std::vector<rifle::Ref<rifle::Transform>> minPo;

    void GenMins();

    void Start() override;

    static void Describe(rifle::TypeInfo<RandomExplosion>& t);

private:
    bool warned_ = false;
};
