/*
 * Turns the scene's static collider triangles into one Recast and Detour navigation mesh and
 * answers point and path queries on it. Rebuild gathers doors and triangles, checks the sizes,
 * voxelizes, marks door boxes as areas of their own and puts the finished mesh and query in place
 * last. Door state lives in polygon flags, so OpenDoor edits the live mesh, while filter_ keeps
 * searches off polygons without the walk flag. A door's index in doors_ ties it to its area number
 * until the next rebuild.
 */
#include "platform/nav/NavMeshSystem.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeInfo.h"
#include "platform/engine/Value.h"
#include "platform/nav/NavMeshDoor.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace rifle {

RIFLEMAN_SYSTEM(NavMeshSystem);

static_assert(sizeof(NavPolyRef) == sizeof(dtPolyRef), "Detour was built with 64-bit polygon references");

namespace {

constexpr int kMaxVertsPerPoly = 6;
constexpr unsigned short kWalkFlag = 1;
constexpr int kMaxDoors = RC_WALKABLE_AREA - 1;  // areas 1..62; 63 is plain ground
// Search nodes the query may hold; a search that runs out of them ends with a partial path.
constexpr int kQueryNodes = 4096;
// The grid Recast may be handed: about 600 m a side at the default 15 cm
// cells, a few hundred megabytes at most while it builds.
constexpr int kMaxGridCells = 4096;
constexpr long long kMaxGridArea = 4096LL * 4096LL;
constexpr int kMaxSpanHeight = 8191;  // Recast keeps span heights in 13 bits
constexpr float kMinCellSize = 0.01f;
constexpr float kMaxCoordinate = 1e6f;

// Owners for Recast's intermediate data.
struct Build {
    rcContext ctx{false};
    rcHeightfield* solid = rcAllocHeightfield();
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcContourSet* contours = rcAllocContourSet();
    rcPolyMesh* poly = rcAllocPolyMesh();
    rcPolyMeshDetail* detail = rcAllocPolyMeshDetail();
    // Runs on each early return from Rebuild too, so a failed step frees what the earlier ones
    // made.
    ~Build() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(contours);
        rcFreePolyMesh(poly);
        rcFreePolyMeshDetail(detail);
    }
};

}  // namespace

void NavMeshSystem::MeshDeleter::operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
void NavMeshSystem::QueryDeleter::operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }

NavMeshSystem::NavMeshSystem() : filter_(std::make_unique<dtQueryFilter>()) {
    // A polygon passes only if it shares a bit with this mask, so one with flags 0 is neither
    // found by FindNearest nor entered by a path.
    filter_->setIncludeFlags(kWalkFlag);
}

// The "navigation" section of scenes/project.json sets the build's agent
// and voxel sizes: {"cellSize": 0.3, "cellHeight": 0.1, "agentRadius": 0.4}.
// The build cost grows with the square of 1 / cellSize. A bad entry is
// logged and skipped.
void NavMeshSystem::ApplyProjectSettings() {
    // Member pointers let one table serve both the reset and the lookup. includeLayers is an int
    // and not in it, so neither the reset nor the project file changes it.
    static constexpr std::pair<const char*, float NavMeshSettings::*> keys[] = {
        {"agentRadius", &NavMeshSettings::agentRadius}, {"agentHeight", &NavMeshSettings::agentHeight},
        {"agentMaxClimb", &NavMeshSettings::agentMaxClimb}, {"agentMaxSlope", &NavMeshSettings::agentMaxSlope},
        {"cellSize", &NavMeshSettings::cellSize}, {"cellHeight", &NavMeshSettings::cellHeight},
        {"minRegionArea", &NavMeshSettings::minRegionArea}};
    const NavMeshSettings defaults;
    // The reset comes before any early return, so a missing section or engine leaves the defaults
    // and not the values of an earlier call.
    for (const auto& [name, field] : keys) settings.*field = defaults.*field;
    Engine* engine = Engine::Current();
    if (!engine) return;
    const Json& project = engine->projectSettings();
    auto section = project.find("navigation");
    if (section == project.end()) return;
    const std::string where = engine->projectFile() + ": navigation";
    if (!section->is_object()) {
        Log::Error(where + " must be an object");
        return;
    }
    for (const auto& [key, value] : section->items()) {
        float NavMeshSettings::*target = nullptr;
        for (const auto& [name, field] : keys)
            if (key == name) target = field;
        if (!target) {
            Log::Error(where + ": unknown key '" + key + "'");
            continue;
        }
        if (!value.is_number() || !(value.get<double>() > 0) || value.get<double>() > 1000) {
            Log::Error(where + "." + key + " must be a number above 0");
            continue;
        }
        settings.*target = value.get<float>();
    }
}

// Defined here because the header only forward-declares dtQueryFilter, and unique_ptr needs the
// full type to delete it.
NavMeshSystem::~NavMeshSystem() = default;

void NavMeshSystem::OnSceneLoaded(Scene&) { Rebuild(); }

void NavMeshSystem::Clear() {
    // The query points into the mesh, so it goes first.
    query_.reset();
    mesh_.reset();
    polygonCount_ = 0;
    doors_.clear();
}

void NavMeshSystem::OpenDoor(const NavMeshDoor& door) {
    // Counted before the checks, so it moves on even when there is no mesh or the door is not in
    // doors_.
    ++generation_;  // agents plan again
    if (!mesh_) return;
    const auto it = std::find_if(doors_.begin(), doors_.end(), [&](const Ref<NavMeshDoor>& d) { return d.get() == &door; });
    if (it == doors_.end()) return;
    // Must match the number Rebuild gave: the third door has index 2 and area 3. Erasing an entry
    // of doors_ between builds would shift the areas of those after it.
    const unsigned char area = static_cast<unsigned char>(it - doors_.begin() + 1);
    // The const reference selects the public getTile; dtNavMesh keeps its non-const overload
    // private.
    const dtNavMesh& m = *mesh_;
    for (int t = 0; t < m.getMaxTiles(); ++t) {
        const dtMeshTile* tile = m.getTile(t);
        // Tile slots that hold no tile have no header.
        if (!tile || !tile->header) continue;
        // A reference holds the polygon's index in its low bits, so or-ing p into the tile's base
        // names polygon p.
        const dtPolyRef base = m.getPolyRefBase(tile);
        for (int p = 0; p < tile->header->polyCount; ++p)
            if (tile->polys[p].getArea() == area) mesh_->setPolyFlags(base | static_cast<dtPolyRef>(p), kWalkFlag);
    }
}

// The old mesh is dropped first and the members are set only at the end, so each false return
// leaves no mesh. generation_ moves on either way.
bool NavMeshSystem::Rebuild() {
    Clear();
    ++generation_;
    PhysicsWorld* physics = GetSystem<PhysicsWorld>();
    if (!physics) return false;
    physics->Sync();  // so every collider knows its body

    for (NavMeshDoor* d : FindObjectsOfType<NavMeshDoor>()) {
        if (static_cast<int>(doors_.size()) == kMaxDoors) {
            Log::Error("NavMeshSystem: more than " + std::to_string(kMaxDoors) + " doors; " + ObjectPath(d->gameObject()) +
                       " and those after it stay walls");
            break;
        }
        doors_.emplace_back(d);
    }
    // Looks only at doors that got a place in doors_; colliders of a door past the limit go into
    // the build as ordinary geometry.
    auto inDoor = [&](const Collider* c) {
        for (const Ref<NavMeshDoor>& d : doors_)
            if (c->transform() == d->transform() || c->transform()->IsChildOf(d->transform())) return true;
        return false;
    };

    std::vector<Vec3> points;
    std::vector<int> tris;
    for (Collider* c : physics->colliders()) {
        if (c->isTrigger() || !c->inWorld() || inDoor(c)) continue;
        if (Rigidbody* rb = c->attachedRigidbody(); rb && !rb->isKinematic()) continue;
        // A shift by 32 or more would be undefined, so a layer outside 0..31 counts as the nearest
        // end: 40 is tested as 31.
        int layer = std::clamp(c->gameObject()->layer, 0, 31);
        if (!((static_cast<unsigned>(settings.includeLayers) >> layer) & 1u)) continue;
        c->AppendTriangles(points, tris);
    }
    // A scene without static geometry is no error, so nothing is logged.
    if (tris.empty()) return false;

    std::vector<float> verts;
    verts.reserve(points.size() * 3);
    for (const Vec3& p : points) verts.insert(verts.end(), {p.x, p.y, p.z});
    const int nv = static_cast<int>(points.size());
    const int nt = static_cast<int>(tris.size() / 3);

    const NavMeshSettings& s = settings;
    // Recast trusts its grid: a level that is flat to within a cell, or
    // bounds so large the cell counts overflow, would crash inside it. Such a
    // level goes on without a mesh and says why.
    auto refuse = [](const std::string& why) {
        Log::Error("NavMeshSystem: no navigation mesh: " + why);
        return false;
    };
    // settings is public and can be set without the checks in ApplyProjectSettings, so the
    // divisors and sizes are tested again here.
    for (float f : {s.cellSize, s.cellHeight, s.agentHeight, s.agentRadius, s.agentMaxClimb})
        if (!std::isfinite(f) || f <= 0) return refuse("cell sizes and agent sizes must be finite and above 0");
    // With coordinates held to a million metres either way, the smallest cell gives at most
    // 2,000,000 / 0.01 = 200 million cells a side. That still fits an int, so the grid checks
    // below see true counts.
    if (s.cellSize < kMinCellSize || s.cellHeight < kMinCellSize)
        return refuse("cells smaller than " + std::to_string(kMinCellSize) + " m");
    for (float f : verts)
        if (!std::isfinite(f) || std::fabs(f) > kMaxCoordinate)
            return refuse("static geometry reaches beyond " + std::to_string(static_cast<long long>(kMaxCoordinate)) + " m");
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Height and radius round up and climb rounds down, so rounding does not grant the agent more
    // room or a higher step than it has. The defaults give 18 cells of height, 4 of climb, and 0.4
    // / 0.15 = 2.67, so 3 cells of radius.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Recast counts region sizes in cells, so square metres are divided by the area of one: 1 /
    // 0.0225 gives 44 cells at the default size, and the merge limit of 20 gives 888.
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = static_cast<int>(20.0f / (cfg.cs * cfg.cs));
    cfg.maxVertsPerPoly = kMaxVertsPerPoly;
    // These two are in metres, not cells: a height sample every 0.9 m and an error of up to 0.1 m
    // at the defaults.
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(verts.data(), nv, cfg.bmin, cfg.bmax);
    cfg.bmax[1] += s.agentHeight;  // room above the highest floor
    // cfg.height is the grid's extent along z, not up; the vertical extent is checked apart, as
    // layers.
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    if (cfg.width < 1 || cfg.height < 1)
        return refuse("the static geometry is thinner than one cell (" + std::to_string(cfg.width) + " x " +
                      std::to_string(cfg.height) + " cells)");
    if (cfg.width > kMaxGridCells || cfg.height > kMaxGridCells ||
        static_cast<long long>(cfg.width) * cfg.height > kMaxGridArea)
        return refuse("the level spans " + std::to_string(cfg.width) + " x " + std::to_string(cfg.height) +
                      " cells, more than " + std::to_string(kMaxGridCells) + " a side or " + std::to_string(kMaxGridArea) +
                      " in all");
    // Includes the agent height added to the top. At the default cell height of 0.1 m the limit is
    // about 819 m.
    const float layers = (cfg.bmax[1] - cfg.bmin[1]) / cfg.ch;
    if (!(layers < static_cast<float>(kMaxSpanHeight)))
        return refuse("the level is " + std::to_string(static_cast<long long>(layers)) + " cells high, more than " +
                      std::to_string(kMaxSpanHeight));

    Build b;
    auto fail = [](const char* step) {
        Log::Error(std::string("NavMeshSystem: ") + step + " failed");
        return false;
    };
    if (!rcCreateHeightfield(&b.ctx, *b.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return fail("the heightfield");
    // Must start at 0, the unwalkable area: marking only sets the triangles that are flat enough
    // and leaves the rest as they are. Steep ones are still rasterized, so they block.
    std::vector<unsigned char> areas(static_cast<size_t>(nt), 0);
    rcMarkWalkableTriangles(&b.ctx, cfg.walkableSlopeAngle, verts.data(), nv, tris.data(), nt, areas.data());
    if (!rcRasterizeTriangles(&b.ctx, verts.data(), nv, tris.data(), areas.data(), nt, *b.solid, cfg.walkableClimb))
        return fail("rasterizing");
    // This filter makes low obstacles such as kerbs walkable again, so it runs before the two that
    // take walkability away; after them it could undo the ledge filter's work.
    rcFilterLowHangingWalkableObstacles(&b.ctx, cfg.walkableClimb, *b.solid);
    rcFilterLedgeSpans(&b.ctx, cfg.walkableHeight, cfg.walkableClimb, *b.solid);
    rcFilterWalkableLowHeightSpans(&b.ctx, cfg.walkableHeight, *b.solid);
    if (!rcBuildCompactHeightfield(&b.ctx, cfg.walkableHeight, cfg.walkableClimb, *b.solid, *b.chf))
        return fail("the compact heightfield");
    // Pulls the surface back from walls and drops by the agent's radius, so an agent whose centre
    // stays on the mesh keeps clear of them.
    if (!rcErodeWalkableArea(&b.ctx, cfg.walkableRadius, *b.chf)) return fail("eroding");
    // Has to come before the regions: Recast does not let a region span two areas, so polygons
    // break at the box's edge and a door's can be flagged apart from the floor around it.
    for (std::size_t i = 0; i < doors_.size(); ++i) {
        Vec3 corners[8];
        doors_[i]->WorldCorners(corners);
        float footprint[12];
        // Taken over all eight corners, since a tilted door has its lowest and highest points on
        // either ring.
        float low = corners[0].y, high = corners[0].y;
        for (int k = 0; k < 8; ++k) {
            low = std::min(low, corners[k].y);
            high = std::max(high, corners[k].y);
        }
        // Only x and z of the footprint count; low and high bound the marking vertically.
        for (int k = 0; k < 4; ++k) {
            footprint[k * 3] = corners[k].x;
            footprint[k * 3 + 1] = corners[k].y;
            footprint[k * 3 + 2] = corners[k].z;
        }
        // Cells that are already unwalkable stay so, and a box that overlaps an earlier door's
        // takes over the shared cells.
        rcMarkConvexPolyArea(&b.ctx, footprint, 4, low, high, static_cast<unsigned char>(i + 1), *b.chf);
    }
    if (!rcBuildDistanceField(&b.ctx, *b.chf)) return fail("the distance field");
    if (!rcBuildRegions(&b.ctx, *b.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return fail("the regions");
    if (!rcBuildContours(&b.ctx, *b.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *b.contours)) return fail("the contours");
    if (!rcBuildPolyMesh(&b.ctx, *b.contours, cfg.maxVertsPerPoly, *b.poly)) return fail("the polygon mesh");
    if (!rcBuildPolyMeshDetail(&b.ctx, *b.poly, *b.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *b.detail))
        return fail("the detail mesh");
    // Geometry without a walkable spot is a normal outcome, so this too returns without a log
    // line.
    if (b.poly->npolys == 0) return false;
    // Detour's vertex indices are 16-bit. Checked here so that the log names the cause and not
    // just a failed step.
    if (b.poly->nverts >= 0xffff) {
        Log::Error("NavMeshSystem: the level needs more than 65,535 mesh vertices");
        return false;
    }
    for (int i = 0; i < b.poly->npolys; ++i) {
        const int area = b.poly->areas[i];
        // The range test guards the index below: area 2 reads doors_[1], while area 0 would read
        // before the start.
        const bool door = area >= 1 && area <= static_cast<int>(doors_.size());
        // A door opened before this build gets its flag at once, so a rebuild does not shut it.
        b.poly->flags[i] = area == RC_WALKABLE_AREA || (door && doors_[area - 1]->isOpen) ? kWalkFlag : 0;
    }

    dtNavMeshCreateParams params{};
    params.verts = b.poly->verts;
    params.vertCount = b.poly->nverts;
    params.polys = b.poly->polys;
    params.polyAreas = b.poly->areas;
    params.polyFlags = b.poly->flags;
    params.polyCount = b.poly->npolys;
    params.nvp = b.poly->nvp;
    params.detailMeshes = b.detail->meshes;
    params.detailVerts = b.detail->verts;
    params.detailVertsCount = b.detail->nverts;
    params.detailTris = b.detail->tris;
    params.detailTriCount = b.detail->ntris;
    // Detour takes the agent's sizes in metres, not the rounded cell counts Recast was given.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, b.poly->bmin);
    rcVcopy(params.bmax, b.poly->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    // The tree lets FindNearest skip polygons far from its search box.
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    // Copies what it needs into data, so Build can free the Recast meshes when this method
    // returns.
    if (!dtCreateNavMeshData(&params, &data, &size)) return fail("the Detour data");

    std::unique_ptr<dtNavMesh, MeshDeleter> mesh(dtAllocNavMesh());
    // DT_TILE_FREE_DATA makes the mesh the owner of data once init succeeds; until then it must be
    // freed by hand.
    if (!mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return fail("the Detour mesh");
    }
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query(dtAllocNavMeshQuery());
    if (!query || dtStatusFailed(query->init(mesh.get(), kQueryNodes))) return fail("the Detour query");
    // Moving the pointers leaves the objects where they are, so the query's pointer to the mesh
    // stays valid.
    mesh_ = std::move(mesh);
    query_ = std::move(query);
    polygonCount_ = b.poly->npolys;
    return true;
}

bool NavMeshSystem::FindNearest(const Vec3& p, const Vec3& halfExtents, NavPolyRef& ref, Vec3& onMesh) const {
    ref = 0;
    if (!query_) return false;
    float nearest[3];
    dtPolyRef r = 0;
    // Finding nothing in the box counts as success in Detour and leaves r at 0, so both are
    // tested. onMesh is left alone on failure.
    if (dtStatusFailed(query_->findNearestPoly(&p.x, &halfExtents.x, filter_.get(), &r, nearest)) || !r) return false;
    ref = r;
    onMesh = Vec3(nearest[0], nearest[1], nearest[2]);
    return true;
}

bool NavMeshSystem::SamplePosition(const Vec3& p, float maxDistance, Vec3& onMesh) const {
    NavPolyRef ref = 0;
    Vec3 found;
    // The search takes polygons that touch the box, and the nearest point on one may lie outside
    // it. The second test drops points beyond the box's centre-to-corner distance, about 3.46 for
    // a maxDistance of 2.
    if (!FindNearest(p, Vec3(maxDistance), ref, found) || glm::distance(found, p) > maxDistance * 1.7320508f) return false;
    onMesh = found;
    return true;
}

bool NavMeshSystem::CalculatePath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners) const {
    corners.clear();
    NavPolyRef a = 0, b = 0;
    Vec3 start, end;
    // Half extents: each end may be up to 2 m off the mesh sideways and 4 m up or down, which
    // forgives points well above the floor.
    const Vec3 ext(2, 4, 2);
    if (!FindNearest(from, ext, a, start) || !FindNearest(to, ext, b, end)) return false;
    // Bounds both the polygons and the corners. A route over more polygons is cut off and then
    // ends like one to an unreachable place.
    constexpr int kMax = 256;
    dtPolyRef path[kMax];
    int n = 0;
    if (dtStatusFailed(query_->findPath(a, b, &start.x, &end.x, filter_.get(), path, &n, kMax)) || n == 0) return false;
    // The last polygon is not the target's when the path is partial, so the end moves to the point
    // of that polygon nearest the target.
    if (path[n - 1] != b) query_->closestPointOnPoly(path[n - 1], &end.x, &end.x, nullptr);
    float points[kMax * 3];
    int count = 0;
    // The status is not needed: count stays 0 on failure, and the method then returns false.
    query_->findStraightPath(&start.x, &end.x, path, n, points, nullptr, nullptr, &count, kMax);
    for (int i = 0; i < count; ++i) corners.emplace_back(points[i * 3], points[i * 3 + 1], points[i * 3 + 2]);
    return count > 0;
}

// Flags are not looked at, so polygons of closed doors are included. Heights come from the
// polygons' own corners, not the finer detail mesh.
void NavMeshSystem::CollectTriangles(std::vector<Vec3>& out) const {
    out.clear();
    if (!mesh_) return;
    const dtNavMesh& m = *mesh_;
    for (int t = 0; t < m.getMaxTiles(); ++t) {
        const dtMeshTile* tile = m.getTile(t);
        if (!tile || !tile->header) continue;
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            if (poly.getType() != DT_POLYTYPE_GROUND) continue;
            auto corner = [&](int i) {
                const float* v = &tile->verts[poly.verts[i] * 3];
                return Vec3(v[0], v[1], v[2]);
            };
            // Detour's polygons are convex, so a fan from corner 0 covers them: five corners give
            // (0,1,2), (0,2,3) and (0,3,4).
            for (int i = 2; i < poly.vertCount; ++i) {
                out.push_back(corner(0));
                out.push_back(corner(i - 1));
                out.push_back(corner(i));
            }
        }
    }
}

}  // namespace rifle
