/*
 * Static entry points through which game code reaches the running physics world. Apart from
 * GetMask, which asks the engine, the calls find the world through World() and forward to it.
 * Without a world an error is logged and the caller gets a default: no hit, an empty list or plain
 * downward gravity. The overloads that return a vector wrap the ones that fill a caller's vector.
 */
#include "platform/physics/Physics.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/physics/PhysicsWorld.h"

namespace rifle {

RIFLEMAN_CLASS(Physics);

namespace {
PhysicsWorld* World() {
    PhysicsWorld* w = GetSystem<PhysicsWorld>();
    if (!w) Log::Error("Physics: no physics world is running");
    return w;
}
}  // namespace

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance, int layerMask,
                      bool queryTriggers) {
    PhysicsWorld* w = World();
    return w && w->Raycast(origin, direction, hit, maxDistance, layerMask, queryTriggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                                            bool queryTriggers) {
    std::vector<RaycastHit> out;
    RaycastAll(origin, direction, out, maxDistance, layerMask, queryTriggers);
    return out;
}

int Physics::RaycastAll(const Vec3& origin, const Vec3& direction, std::vector<RaycastHit>& results, float maxDistance,
                        int layerMask, bool queryTriggers) {
    // Cleared before the lookup, so a reused vector holds no old hits when there is no world.
    results.clear();
    PhysicsWorld* w = World();
    return w ? w->RaycastAll(origin, direction, results, maxDistance, layerMask, queryTriggers) : 0;
}

bool Physics::Linecast(const Vec3& a, const Vec3& b, RaycastHit& hit, int layerMask, bool queryTriggers) {
    // The direction goes in at full length because the world normalises it; len is the reach. From
    // (0, 0, 0) to (0, 0, 4) the ray is 4 long. Equal points give false without a query.
    float len = glm::length(b - a);
    return len > 0 && Raycast(a, b - a, hit, len, layerMask, queryTriggers);
}

std::vector<Collider*> Physics::OverlapSphere(const Vec3& center, float radius, int layerMask, bool queryTriggers) {
    std::vector<Collider*> out;
    OverlapSphere(center, radius, out, layerMask, queryTriggers);
    return out;
}

int Physics::OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& results, int layerMask, bool queryTriggers) {
    results.clear();
    PhysicsWorld* w = World();
    return w ? w->OverlapSphere(center, radius, results, layerMask, queryTriggers) : 0;
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (PhysicsWorld* w = World()) w->IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    PhysicsWorld* w = World();
    return w && w->GetIgnoreLayerCollision(layerA, layerB);
}

// Sets one bit per known layer: names that map to 8 and 9 give 256 + 512 = 768. Without an engine
// the mask is 0, which matches no layer.
int Physics::GetMask(const std::vector<std::string>& layerNames) {
    int mask = 0;
    Engine* e = Engine::Current();
    if (!e) return 0;
    for (const std::string& n : layerNames)
        if (int l = e->LayerFromName(n); l >= 0) mask |= 1 << l;
    return mask;
}

Vec3 Physics::gravity() {
    PhysicsWorld* w = World();
    return w ? w->gravity() : Vec3(0, -9.81f, 0);
}

void Physics::SetGravity(const Vec3& g) {
    if (PhysicsWorld* w = World()) w->SetGravity(g);
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* w = World()) w->SyncTransforms();
}

// The ray and sphere queries are not registered here, only the settings, GetMask and
// SyncTransforms.
void Physics::Describe(TypeInfo<Physics>& t) {
    t.staticOperation("IgnoreLayerCollision", &Physics::IgnoreLayerCollision)
        .staticOperation("GetIgnoreLayerCollision", &Physics::GetIgnoreLayerCollision)
        .staticOperation("GetMask", &Physics::GetMask)
        .staticOperation("SetGravity", &Physics::SetGravity)
        .staticOperation("gravity", &Physics::gravity)
        .staticOperation("SyncTransforms", &Physics::SyncTransforms);
}

}  // namespace rifle
