#pragma once
// Walks its object over the navigation mesh to a destination: a path of
// polygons from Detour, followed corner to corner each Update (game time),
// kept on the mesh, turning to face where it goes at angularSpeed.
// Arriving within stoppingDistance ends the path (hasPath turns false).
// Moving the object by code puts the agent where the object now is; a
// rebuilt mesh makes it plan again to the same destination.

#include <array>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/TypeInfo.h"
#include "platform/nav/NavMeshSystem.h"

namespace rifle {

class NavMeshAgent : public Component {
public:
    float speed = 3.5f;           // metres per second at most
    float angularSpeed = 120.0f;  // degrees per second
    float acceleration = 8.0f;    // metres per second², also for braking
    float stoppingDistance = 0.0f;
    float baseOffset = 0.0f;      // the object's origin above the mesh
    bool autoBraking = true;      // slow down for the destination
    bool updateRotation = true;

    // Plans a path; false when the agent or the destination is not near the
    // mesh. An unreachable destination gives a path to the nearest point
    // that can be reached (pathPartial).
    bool SetDestination(Vec3 target);
    Vec3 destination() const { return destination_; }
    // Along the path from where the agent stands (0 without a path).
    float remainingDistance() const { return remaining_; }
    bool hasPath() const { return hasPath_; }
    bool pathPartial() const { return partial_; }
    bool isStopped() const { return isStopped_; }
    void SetStopped(bool stopped);
    Vec3 velocity() const { return velocity_; }
    bool isOnNavMesh() const;
    // Puts the agent on the mesh at (the point nearest) pos and drops its path.
    bool Warp(Vec3 pos);
    void ResetPath();

    void OnEnable() override;
    void Update() override;

    static void Describe(TypeInfo<NavMeshAgent>& t);

private:
    static constexpr int kMaxPath = 256;
    static constexpr int kMaxCorners = 8;

    bool Locate(const Vec3& objectPos, const Vec3& search);
    bool Plan();
    void UpdateCorners();
    void MergeVisited(const NavPolyRef* visited, int count);
    void Place(const Vec3& onMesh);

    Vec3 destination_{0, 0, 0};
    Vec3 target_{0, 0, 0};    // the end on the mesh
    Vec3 position_{0, 0, 0};  // where the agent stands on the mesh
    Vec3 placed_{0, 0, 0};    // the object position it last set
    Vec3 velocity_{0, 0, 0};
    float currentSpeed_ = 0;
    float remaining_ = 0;
    bool hasPath_ = false;
    bool partial_ = false;
    bool isStopped_ = false;
    NavPolyRef poly_ = 0;
    int meshGeneration_ = -1;
    std::array<NavPolyRef, kMaxPath> path_{};
    int pathCount_ = 0;
    std::array<float, kMaxCorners * 3> corners_{};
    int cornerCount_ = 0;
};

}  // namespace rifle
