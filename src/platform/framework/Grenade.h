#pragma once
// A thrown grenade: a small bouncing body that blows after fuseTime
// (counted from when it is thrown), with the pool's explosion effect.

#include "platform/framework/ObjectPool.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeInfo.h"

namespace rifle {

class Grenade : public Component {
public:
    float fuseTime = 2.5f;
    float radius = 7.0f;
    float damage = 250.0f;
    float force = 14.0f;
    int explosionPoolIndex = ObjectPool::kExplosionEntry;
    Ref<GameObject> thrower;
    bool thrownByPlayer = true;

    // Starts the fuse and sends it off.
    void Throw(Vec3 velocity);
    void Explode();
    bool exploded() const { return exploded_; }

    void Update() override;

    static void Describe(TypeInfo<Grenade>& t);

private:
    float fuse_ = -1;
    bool exploded_ = false;
};

}  // namespace rifle
