/*
 * Builds every copy up front in Fill, then hands them out in a ring. Awake claims Instance and
 * fills the pool; SpawnPooledObj advances an entry's nextActive over pooledObjs, and
 * RecyclePooledObj only parks an object without touching that cursor. The index passed to a spawn
 * is the entry's position in objRegistry, so reordering the registry changes what callers get.
 */
#include "platform/framework/ObjectPool.h"

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace rifle {

RIFLEMAN_COMPONENT(ObjectPool);

PoolEntry ValueTraits<PoolEntry>::Read(const Json& j, const ValueContext& c) {
    PoolEntry e;
    // Null gives an entry with no template, which Fill passes over while the later entries keep
    // their index.
    if (j.is_null()) return e;
    if (!j.is_object()) throw ValueError("expected pool entry (object), got " + JsonKind(j));
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        if (k == "obj") e.obj = ValueTraits<Template>::Read(*it, c);
        else if (k == "poolSize") e.poolSize = ValueTraits<int>::Read(*it, c);
        else if (k == "ignorePlayerCollision") e.ignorePlayerCollision = ValueTraits<bool>::Read(*it, c);
        else throw ValueError("pool entry has no field '" + k + "' (obj, poolSize, ignorePlayerCollision)");
    }
    if (e.poolSize < 0 || e.poolSize > 1000) throw ValueError("pool entry: poolSize must be 0 to 1000");
    return e;
}

// The cursor and the copies are run-time state built by Fill, not keys that Read accepts.
Json ValueTraits<PoolEntry>::Write(const PoolEntry& e) {
    return Json{{"obj", ValueTraits<Template>::Write(e.obj)},
                {"poolSize", e.poolSize},
                {"ignorePlayerCollision", e.ignorePlayerCollision},
                {"nextActive", e.nextActive},
                {"pooledObjs", ValueTraits<std::vector<Ref<GameObject>>>::Write(e.pooledObjs)}};
}

void SetLayerRecursively(GameObject* go, int layer) {
    if (!go) return;
    go->layer = layer;
    for (Transform* ch : go->transform()->children()) SetLayerRecursively(ch->gameObject(), layer);
}

void ObjectPool::Describe(TypeInfo<ObjectPool>& t) {
    t.field("objRegistry", &ObjectPool::objRegistry)
        .operation("SpawnPooledObj", &ObjectPool::SpawnPooledObj)
        .operation("RecyclePooledObj", &ObjectPool::RecyclePooledObj);
}

void ObjectPool::Awake() {
    // The first living pool keeps Instance; a later one still fills its own registry but does not
    // take over.
    if (!Instance || Instance->IsDestroyed()) Instance = this;
    Fill();
}

void ObjectPool::OnDestroy() {
    // Only the pool that holds Instance clears it, so destroying another one leaves it in place.
    if (Instance == this) Instance = nullptr;
}

void ObjectPool::Fill() {
    if (filled_) return;
    filled_ = true;
    // Copies are made under a switched-off holder, so none of them wakes
    // before it is first spawned.
    GameObject* holder = Engine::Get().CreateObject("PoolHolder");
    holder->SetActive(false);
    holder->transform()->SetParent(transform(), false);
    const int bullets = Engine::Get().LayerFromName("Bullets");
    for (PoolEntry& e : objRegistry) {
        e.pooledObjs.clear();
        e.nextActive = 0;
        if (!e.obj) continue;
        for (int i = 0; i < e.poolSize; ++i) {
            GameObject* go = Instantiate(e.obj, holder->transform());
            if (!go) break;
            // Must come before the move out of the holder: under the active pool, a copy still
            // switched on would wake.
            go->SetActive(false);
            go->transform()->SetParent(transform(), false);
            if (e.ignorePlayerCollision && bullets >= 0) SetLayerRecursively(go, bullets);
            e.pooledObjs.emplace_back(go);
        }
    }
}

const PoolEntry* ObjectPool::Entry(int index) const {
    if (index < 0 || index >= static_cast<int>(objRegistry.size())) return nullptr;
    return &objRegistry[index];
}

Ref<GameObject> ObjectPool::SpawnPooledObj(int index, Vec3 position, Quat rotation) {
    if (index < 0 || index >= static_cast<int>(objRegistry.size()) || objRegistry[index].pooledObjs.empty()) {
        Log::Error("ObjectPool: no pooled objects at index " + std::to_string(index));
        return {};
    }
    PoolEntry& e = objRegistry[index];
    // nextActive is a public field, so it is brought back into range before it is used as an
    // index.
    if (e.nextActive < 0 || e.nextActive >= static_cast<int>(e.pooledObjs.size())) e.nextActive = 0;
    Ref<GameObject>& slot = e.pooledObjs[e.nextActive];
    if (!slot && e.obj) {
        // Someone destroyed a copy: make it again rather than hand out nothing.
        GameObject* go = Instantiate(e.obj, transform());
        go->SetActive(false);
        slot = go;
    }
    GameObject* go = slot.get();
    // With four copies the cursor runs 0, 1, 2, 3, 0, so the fifth spawn takes the first copy
    // again.
    e.nextActive = (e.nextActive + 1) % static_cast<int>(e.pooledObjs.size());
    if (!go) return {};
    // Taken again while still out: reset it by switching it off and on.
    if (go->activeSelf()) go->SetActive(false);
    // Placed while inactive, so that code run by the activation, such as OnEnable, finds the new
    // position and rotation.
    go->transform()->SetPosition(position);
    go->transform()->SetRotation(rotation);
    go->SetActive(true);
    return go;
}

// The index is ignored: the object goes under this pool whichever entry it came from, and it is
// spawned again only when the cursor reaches it.
Ref<GameObject> ObjectPool::RecyclePooledObj(int /*index*/, Ref<GameObject> obj) {
    if (!obj) return {};
    obj->transform()->SetParent(transform(), true);
    obj->SetActive(false);
    return obj;
}

}  // namespace rifle
