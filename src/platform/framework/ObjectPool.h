#pragma once
// The scene-wide object pool: a registry of entries, each a template made
// poolSize times when the pool wakes (kept inactive under the pool). Spawn
// takes the copy at the entry's cursor (even if it is still in use: the
// oldest goes first), places and activates it and moves the cursor on,
// back to 0 after the last copy. Recycle puts a copy back, inactive.
// A copy of an entry with ignorePlayerCollision is put on the "Bullets"
// layer (which the project file keeps from colliding with "Player").

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Template.h"
#include "platform/engine/TypeInfo.h"

namespace rifle {

struct PoolEntry {
    Template obj;
    int poolSize = 1;
    int nextActive = 0;
    bool ignorePlayerCollision = false;
    std::vector<Ref<GameObject>> pooledObjs;
};

// Scene files: {"obj": "Explosion", "poolSize": 4, "ignorePlayerCollision": false};
// an empty slot is {} or null.
template <>
struct ValueTraits<PoolEntry> {
    static PoolEntry Read(const Json& j, const ValueContext& c);
    static Json Write(const PoolEntry& e);
    static std::string Name() { return "pool entry"; }
};

// Puts an object and everything below it on a layer.
void SetLayerRecursively(GameObject* go, int layer);

class ObjectPool : public Component {
public:
    static inline ObjectPool* Instance = nullptr;
    // The entries code spawns by number (templates/ObjectPool.template.json
    // fills them): the explosion of grenades, explosives and the C4, and
    // the last kill's bullet-time bullet.
    static constexpr int kExplosionEntry = 18;
    static constexpr int kBulletTimeBulletEntry = 20;

    std::vector<PoolEntry> objRegistry;

    // The copy placed and active; null (logged) for an index with no copies.
    Ref<GameObject> SpawnPooledObj(int index, Vec3 position, Quat rotation);
    Ref<GameObject> RecyclePooledObj(int index, Ref<GameObject> obj);
    // The entry at `index`, or null.
    const PoolEntry* Entry(int index) const;

    void Awake() override;
    void OnDestroy() override;

    static void Describe(TypeInfo<ObjectPool>& t);

private:
    void Fill();
    bool filled_ = false;
};

}  // namespace rifle
