#pragma once
// Spawns a copy of `prefab` each time its object becomes active, where the
// object is (a pooled explosion leaves its light, debris and scorch this
// way, since a pooled copy only starts once). With `dropToGround` the copy
// goes to the first static surface within `groundReach` metres below.

#include "platform/engine/Component.h"
#include "platform/engine/Template.h"
#include "platform/engine/TypeInfo.h"

namespace rifle {

class SpawnOnEnable : public Component {
public:
    Template prefab;
    bool dropToGround = false;
    float groundReach = 3.0f;

    void OnEnable() override;

    static void Describe(TypeInfo<SpawnOnEnable>& t) {
        t.field("prefab", &SpawnOnEnable::prefab).field("dropToGround", &SpawnOnEnable::dropToGround).field("groundReach", &SpawnOnEnable::groundReach);
    }
};

}  // namespace rifle
