#pragma once
// Switches a pooled copy off again `lifetime` seconds (game time) after each
// time it is switched on, so effects go back to the pool by themselves.

#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

namespace rifle {

class PooledLifetime : public Component {
public:
    float lifetime = 2.0f;

    void OnEnable() override { left_ = lifetime; }
    void Update() override;

    static void Describe(TypeInfo<PooledLifetime>& t) { t.field("lifetime", &PooledLifetime::lifetime); }

private:
    float left_ = 0;
};

}  // namespace rifle
