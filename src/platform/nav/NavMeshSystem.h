#pragma once
// The navigation mesh of the active scene, built with Recast from the
// scene's static geometry when a scene loads (and on Rebuild()).
//
// What is walked on and around: every enabled, non-trigger collider that
// does not belong to a dynamic Rigidbody (static colliders and kinematic
// bodies alike), on a layer in settings.includeLayers. Boxes and meshes
// give their triangles, spheres and capsules their bounding boxes.
// Surfaces face up when their triangles wind counter-clockwise seen from
// above (as boxes do). A NavMeshDoor's own colliders are left out and its
// box's polygons kept shut until it opens (up to 62 doors).
// One tile covers the whole level (up to 65,535 mesh vertices).

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace rifle {

class NavMeshDoor;

// Detour's polygon reference (a 32-bit build).
using NavPolyRef = std::uint32_t;

struct NavMeshSettings {
    float agentRadius = 0.4f;
    float agentHeight = 1.8f;
    float agentMaxClimb = 0.4f;    // highest step walked up
    float agentMaxSlope = 45.0f;   // degrees
    float cellSize = 0.15f;        // voxel width
    float cellHeight = 0.1f;       // voxel height
    float minRegionArea = 1.0f;    // square metres: smaller islands are dropped
    int includeLayers = ~0;
};

class NavMeshSystem : public EngineSystem {
public:
    NavMeshSystem();
    ~NavMeshSystem() override;

    NavMeshSettings settings;

    void OnSceneLoaded(Scene& scene) override;
    // Builds the mesh from what is in the world now; false (and no mesh)
    // when there is nothing walkable.
    bool Rebuild();
    // Reads the "navigation" section of scenes/project.json into settings
    // (the sizes it does not name at their defaults).
    void ApplyProjectSettings() override;
    bool hasMesh() const { return query_ != nullptr; }
    int polygonCount() const { return polygonCount_; }
    // Moves on with every rebuild; agents re-plan when it changes.
    int generation() const { return generation_; }
    // The walkable surface as triangles (three corners each, world space),
    // for maps and debug views. Empty without a mesh.
    void CollectTriangles(std::vector<Vec3>& out) const;
    // Lets paths through a door's polygons from now on (NavMeshDoor::Open).
    void OpenDoor(const NavMeshDoor& door);

    // The nearest point on the mesh within maxDistance (each axis) of p.
    bool SamplePosition(const Vec3& p, float maxDistance, Vec3& onMesh) const;
    // The corners of the shortest path (start and end included). False when
    // either end is off the mesh; a destination that cannot be reached
    // gives the path to the nearest reachable point.
    bool CalculatePath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners) const;

    // For agents.
    bool FindNearest(const Vec3& p, const Vec3& halfExtents, NavPolyRef& ref, Vec3& onMesh) const;
    dtNavMeshQuery* query() const { return query_.get(); }
    const dtQueryFilter* filter() const { return filter_.get(); }
    const dtNavMesh* mesh() const { return mesh_.get(); }

private:
    struct MeshDeleter {
        void operator()(dtNavMesh* m) const;
    };
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* q) const;
    };
    void Clear();

    std::unique_ptr<dtNavMesh, MeshDeleter> mesh_;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
    std::unique_ptr<dtQueryFilter> filter_;
    int polygonCount_ = 0;
    int generation_ = 0;
    std::vector<Ref<NavMeshDoor>> doors_;  // door i marks its polygons with area i + 1
};

}  // namespace rifle
