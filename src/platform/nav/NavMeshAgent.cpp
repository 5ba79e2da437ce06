/*
 * Moves an object along a Detour path, at most one step per Update. Locate ties the object to a
 * polygon, Plan finds a corridor of polygons to the destination, UpdateCorners turns that into
 * straight legs, and Update steps towards the next corner while MergeVisited fits the corridor to
 * the move. position_, poly_ and the front of path_ describe the same spot and have to change
 * together. placed_ and meshGeneration_ tell whether that spot still holds, so a move by other
 * code or a rebuilt mesh leads to a new Locate.
 */
#include "platform/nav/NavMeshAgent.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace rifle {

RIFLEMAN_COMPONENT(NavMeshAgent);

namespace {
const Vec3 kAgentSearch{1, 2, 1};        // how far off the mesh an agent may stand
const Vec3 kDestinationSearch{2, 4, 2};  // and a destination may lie
constexpr int kMaxVisited = 16;

// Leaves height out, so a corner straight above or below counts as reached.
float Horizontal(const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }
}  // namespace

void NavMeshAgent::OnEnable() {
    poly_ = 0;  // locate again at first use
}

bool NavMeshAgent::Locate(const Vec3& objectPos, const Vec3& search) {
    NavMeshSystem* nav = GetSystem<NavMeshSystem>();
    poly_ = 0;
    if (!nav || !nav->hasMesh()) return false;
    meshGeneration_ = nav->generation();
    // Recorded even if the search then fails, so Update does not search again until the object
    // moves or the mesh is rebuilt.
    placed_ = objectPos;
    return nav->FindNearest(objectPos - Vec3(0, baseOffset, 0), search, poly_, position_);
}

bool NavMeshAgent::isOnNavMesh() const {
    NavMeshSystem* nav = GetSystem<NavMeshSystem>();
    // A polygon reference means something only in the mesh it came from, hence the generation
    // check.
    return nav && nav->hasMesh() && poly_ && meshGeneration_ == nav->generation() && nav->mesh()->isValidPolyRef(poly_);
}

// Callers must have checked that the system and its mesh exist. The old path is cleared first, so
// a failed plan leaves the agent without one.
bool NavMeshAgent::Plan() {
    NavMeshSystem* nav = GetSystem<NavMeshSystem>();
    hasPath_ = false;
    pathCount_ = 0;
    cornerCount_ = 0;
    remaining_ = 0;
    NavPolyRef end = 0;
    Vec3 endPos(0);
    if (!poly_ || !nav->FindNearest(destination_, kDestinationSearch, end, endPos)) return false;
    dtStatus st = nav->query()->findPath(poly_, end, &position_.x, &endPos.x, nav->filter(), path_.data(), &pathCount_, kMaxPath);
    if (dtStatusFailed(st) || pathCount_ == 0) return false;
    // Detour ends the corridor at the nearest polygon it could reach, so a last polygon other than
    // end marks a partial path. A corridor cut off at kMaxPath polygons shows up the same way.
    partial_ = path_[static_cast<size_t>(pathCount_ - 1)] != end;
    target_ = endPos;
    if (partial_) nav->query()->closestPointOnPoly(path_[static_cast<size_t>(pathCount_ - 1)], &endPos.x, &target_.x, nullptr);
    hasPath_ = true;
    UpdateCorners();
    return true;
}

void NavMeshAgent::UpdateCorners() {
    NavMeshSystem* nav = GetSystem<NavMeshSystem>();
    unsigned char flags[kMaxCorners] = {};
    cornerCount_ = 0;
    nav->query()->findStraightPath(&position_.x, &target_.x, path_.data(), pathCount_, corners_.data(), flags, nullptr,
                                   &cornerCount_, kMaxCorners);
    remaining_ = 0;
    Vec3 prev = position_;
    for (int i = 0; i < cornerCount_; ++i) {
        Vec3 c(corners_[static_cast<size_t>(i * 3)], corners_[static_cast<size_t>(i * 3 + 1)], corners_[static_cast<size_t>(i * 3 + 2)]);
        remaining_ += glm::distance(prev, c);
        prev = c;
    }
    // When the corner buffer fills before the end, the rest is counted as one straight line, so
    // remaining_ is then a lower bound.
    if (cornerCount_ == kMaxCorners && !(flags[kMaxCorners - 1] & DT_STRAIGHTPATH_END)) remaining_ += glm::distance(prev, target_);
}

// Makes the corridor start where the move ended. For a corridor A B C and a move through A B, the
// last match is B and the result is B C. If the move went from A into X outside the corridor, the
// result is X A B C. With no polygon in common the corridor stays as it was.
void NavMeshAgent::MergeVisited(const NavPolyRef* visited, int count) {
    // The furthest polygon of the corridor that the move passed through.
    int fp = -1, fv = -1;
    for (int i = pathCount_ - 1; i >= 0 && fp < 0; --i)
        for (int j = count - 1; j >= 0; --j)
            if (path_[static_cast<size_t>(i)] == visited[j]) {
                fp = i;
                fv = j;
                break;
            }
    if (fp < 0) return;
    // Polygons entered beyond the corridor lead back into it.
    std::array<NavPolyRef, kMaxPath> merged{};
    int m = 0;
    for (int j = count - 1; j > fv && m < kMaxPath; --j) merged[static_cast<size_t>(m++)] = visited[j];
    for (int i = fp; i < pathCount_ && m < kMaxPath; ++i) merged[static_cast<size_t>(m++)] = path_[static_cast<size_t>(i)];
    path_ = merged;
    pathCount_ = m;
}

void NavMeshAgent::Place(const Vec3& onMesh) {
    position_ = onMesh;
    transform()->SetPosition(onMesh + Vec3(0, baseOffset, 0));
    // Read back instead of reusing the sum, because Update compares it exactly with the
    // transform's position, and a rounding difference would look like a move by other code.
    placed_ = transform()->position();
}

bool NavMeshAgent::SetDestination(Vec3 target) {
    destination_ = target;
    NavMeshSystem* nav = GetSystem<NavMeshSystem>();
    if (!nav || !nav->hasMesh()) return false;
    Vec3 here = transform()->position();
    if (!isOnNavMesh() || here != placed_) Locate(here, kAgentSearch);
    return Plan();
}

// The path is kept, so clearing the flag lets Update carry on along it, speeding up from 0.
void NavMeshAgent::SetStopped(bool stopped) {
    isStopped_ = stopped;
    if (stopped) {
        velocity_ = Vec3(0);
        currentSpeed_ = 0;
    }
}

bool NavMeshAgent::Warp(Vec3 pos) {
    ResetPath();
    // On failure the path is already dropped but the object has not moved.
    if (!Locate(pos, kDestinationSearch)) return false;
    Place(position_);
    return true;
}

void NavMeshAgent::ResetPath() {
    hasPath_ = false;
    partial_ = false;
    pathCount_ = 0;
    cornerCount_ = 0;
    remaining_ = 0;
    velocity_ = Vec3(0);
    currentSpeed_ = 0;
}

void NavMeshAgent::Update() {
    NavMeshSystem* nav = GetSystem<NavMeshSystem>();
    if (!nav || !nav->hasMesh()) {
        velocity_ = Vec3(0);
        return;
    }
    // A rebuilt mesh or a move by code: stand where the object is and plan again.
    Vec3 here = transform()->position();
    if (meshGeneration_ != nav->generation() || here != placed_) {
        if (!Locate(here, kAgentSearch)) {
            ResetPath();
            return;
        }
        // If this fails hasPath_ turns false, and the check below stops the agent.
        if (hasPath_) Plan();
    }
    const float dt = Time::deltaTime;
    if (!hasPath_ || isStopped_ || dt <= 0) {
        velocity_ = Vec3(0);
        return;
    }

    UpdateCorners();
    const float toStop = remaining_ - stoppingDistance;
    if (toStop <= 1e-3f || cornerCount_ == 0) {
        hasPath_ = false;  // arrived
        velocity_ = Vec3(0);
        currentSpeed_ = 0;
        return;
    }
    // Head for the first corner that is not underfoot.
    int i = 0;
    auto corner = [this](int k) {
        return Vec3(corners_[static_cast<size_t>(k * 3)], corners_[static_cast<size_t>(k * 3 + 1)],
                    corners_[static_cast<size_t>(k * 3 + 2)]);
    };
    while (i < cornerCount_ - 1 && Horizontal(corner(i), position_) < 1e-3f) ++i;
    Vec3 delta = corner(i) - position_;
    // Steering is on the ground plane; the height is taken from the mesh after the move.
    delta.y = 0;
    float dist = glm::length(delta);
    // Ends the path when no horizontal distance is left, which also keeps the division below from
    // dividing by zero.
    if (dist < 1e-5f) {
        hasPath_ = false;
        velocity_ = Vec3(0);
        return;
    }
    Vec3 dir = delta / dist;

    float wanted = speed;
    // The highest speed that can still brake to rest in the distance left, from v² = 2ad: at
    // acceleration 8, 1 metre allows 4 m/s and 0.25 metres allows 2.
    if (autoBraking) wanted = std::min(wanted, std::sqrt(2 * acceleration * toStop));
    float change = acceleration * dt;
    currentSpeed_ = currentSpeed_ < wanted ? std::min(wanted, currentSpeed_ + change) : std::max(wanted, currentSpeed_ - change);
    // Limited by dist so as not to run past the corner, and by toStop so as not to run past the
    // stopping distance.
    float step = std::min({currentSpeed_ * dt, dist, toStop});
    Vec3 goal = position_ + dir * step;

    NavPolyRef visited[kMaxVisited];
    int visitedCount = 0;
    Vec3 result = goal;
    nav->query()->moveAlongSurface(poly_, &position_.x, &goal.x, nav->filter(), &result.x, visited, &visitedCount, kMaxVisited);
    MergeVisited(visited, visitedCount);
    // The next moveAlongSurface has to start from the polygon that contains position_.
    if (pathCount_ > 0) poly_ = path_[0];
    float h = 0;
    // moveAlongSurface does not fit the result to the surface height, so it is looked up here.
    if (dtStatusSucceed(nav->query()->getPolyHeight(poly_, &result.x, &h))) result.y = h;
    // Taken from the move actually made, which can be shorter than planned at a mesh border, and
    // before Place overwrites position_.
    velocity_ = (result - position_) / dt;
    Place(result);

    Vec3 flat(velocity_.x, 0, velocity_.z);
    if (updateRotation && glm::length(flat) > 1e-3f) {
        Quat want = QuatLookRotation(flat);
        Quat now = transform()->rotation();
        // A quaternion and its negative are the same rotation, so abs gives the shorter turn; min
        // keeps a rounding error above 1 out of acos, which would return NaN.
        float cosHalf = std::min(1.0f, std::abs(glm::dot(now, want)));
        float angle = glm::degrees(2 * std::acos(cosHalf));
        float maxTurn = angularSpeed * dt;
        // At 120 degrees per second and dt 0.02 the limit is 2.4 degrees, so a 24 degree turn is
        // slerped by 0.1. An angle of 0 takes the first branch and is not divided by.
        transform()->SetRotation(angle <= maxTurn ? want : glm::slerp(now, want, maxTurn / angle));
    }
}

void NavMeshAgent::Describe(TypeInfo<NavMeshAgent>& t) {
    t.field("speed", &NavMeshAgent::speed)
        .field("angularSpeed", &NavMeshAgent::angularSpeed)
        .field("acceleration", &NavMeshAgent::acceleration)
        .field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .field("baseOffset", &NavMeshAgent::baseOffset)
        .field("autoBraking", &NavMeshAgent::autoBraking)
        .field("updateRotation", &NavMeshAgent::updateRotation)
        .property("isStopped", &NavMeshAgent::isStopped, &NavMeshAgent::SetStopped)
        .operation("SetDestination", &NavMeshAgent::SetDestination)
        .operation("Warp", &NavMeshAgent::Warp)
        .operation("ResetPath", &NavMeshAgent::ResetPath)
        .operation("remainingDistance", &NavMeshAgent::remainingDistance)
        .operation("hasPath", &NavMeshAgent::hasPath);
}

}  // namespace rifle
