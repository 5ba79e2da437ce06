#pragma once
// Queries and world settings for game code: rays, sphere overlaps, the layer
// collision matrix and gravity. All of them act on the running engine's
// PhysicsWorld.

#include <limits>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/TypeInfo.h"

namespace rifle {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct RaycastHit {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;  // the collider's object
    Rigidbody* rigidbody = nullptr;    // the body the collider belongs to, if any
    Transform* transform = nullptr;    // the body's transform, else the collider's
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};
    float distance = 0;
};

class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // Rays longer than this are cut: Bullet works in floats and the hit
    // fraction loses centimetres beyond a few kilometres.
    static constexpr float kMaxRayLength = 10000.0f;
    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr int kAllLayers = ~0;
    // Every layer but "Ignore Raycast".
    static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);

    // The nearest hit along the ray. Trigger volumes are skipped unless
    // queryTriggers; so are colliders whose layer is not in layerMask.
    static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers, bool queryTriggers = false);
    // Every hit along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                                              int layerMask = kDefaultRaycastLayers, bool queryTriggers = false);
    // The same into a caller's vector (cleared first); the number of hits.
    static int RaycastAll(const Vec3& origin, const Vec3& direction, std::vector<RaycastHit>& results,
                          float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers, bool queryTriggers = false);
    // From a to b.
    static bool Linecast(const Vec3& a, const Vec3& b, RaycastHit& hit, int layerMask = kDefaultRaycastLayers,
                         bool queryTriggers = false);

    // Colliders touching or inside the sphere, each once.
    static std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, int layerMask = kAllLayers,
                                                bool queryTriggers = false);
    static int OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& results, int layerMask = kAllLayers,
                             bool queryTriggers = false);

    // Layers 0..31. An ignored pair neither collides nor triggers.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    // A mask of the named layers (names from scenes/project.json); unknown
    // names are skipped.
    static int GetMask(const std::vector<std::string>& layerNames);

    static Vec3 gravity();
    static void SetGravity(const Vec3& g);

    // Queries see collider poses as of the last physics step. This pushes
    // the current transforms of static colliders, triggers and kinematic
    // bodies now (after moving them by code, before querying).
    static void SyncTransforms();

    static void Describe(TypeInfo<Physics>& t);
};

}  // namespace rifle
