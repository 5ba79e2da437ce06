/*
 * Turns a vertex and index list, inline or from a shared mesh asset, into a Bullet shape. The
 * setters only store the data and mark the collider dirty; the shape is made later, when the
 * physics world calls CreateShape. The result is either a convex hull, which keeps its own points,
 * or a triangle tree that goes on reading meshData_, so that buffer has to outlive the shape.
 */
#include "platform/physics/MeshCollider.h"

#include <btBulletCollisionCommon.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/physics/BulletMath.h"

namespace rifle {

RIFLEMAN_COMPONENT(MeshCollider);

MeshCollider::MeshCollider() = default;

MeshCollider::~MeshCollider() {
    // The shape reads meshData_; let it go first.
    OnDisable();
}

void MeshCollider::SetVertices(std::vector<Vec3> v) {
    vertices_ = std::move(v);
    MarkDirty();
}

void MeshCollider::SetTriangles(std::vector<int> t) {
    triangles_ = std::move(t);
    MarkDirty();
}

void MeshCollider::SetMesh(std::shared_ptr<CollisionMesh> m) {
    mesh_ = std::move(m);
    MarkDirty();
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(const Vec3& scale, bool forBody) {
    const auto& verts = Vertices();
    const auto& tris = Triangles();
    if (std::string bad = CollisionMesh::Check(verts, tris); !bad.empty()) {
        Log::Error("MeshCollider on " + ObjectPath(gameObject()) + ": " + bad);
        return nullptr;
    }
    // An empty mesh is not an error: it gives no shape and no log line.
    if (tris.empty()) return nullptr;
    if (forBody) {
        auto hull = std::make_unique<btConvexHullShape>();
        // Scale goes into the points themselves: (1, 2, 0) at scale 2 becomes (2, 4, 0). The
        // bounds are worked out once, after the loop.
        for (int i : tris) hull->addPoint(bt::ToBt(verts[static_cast<size_t>(i)] * scale), false);
        hull->recalcLocalAabb();
        return hull;
    }
    // The previous triangle shape must be gone before its buffer is replaced; LeaveWorld drops it
    // before EnterWorld calls here.
    meshData_ = std::make_unique<btTriangleMesh>();
    for (size_t i = 0; i + 2 < tris.size(); i += 3)
        meshData_->addTriangle(bt::ToBt(verts[static_cast<size_t>(tris[i])] * scale),
                               bt::ToBt(verts[static_cast<size_t>(tris[i + 1])] * scale),
                               bt::ToBt(verts[static_cast<size_t>(tris[i + 2])] * scale), false);
    return std::make_unique<btBvhTriangleMeshShape>(meshData_.get(), true);
}

void MeshCollider::LocalBounds(Vec3& min, Vec3& max) const {
    const auto& verts = Vertices();
    min = max = verts.empty() ? Vec3(0) : verts.front();
    for (const Vec3& v : verts) {
        min = glm::min(min, v);
        max = glm::max(max, v);
    }
}

void MeshCollider::AppendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const {
    const auto& verts = Vertices();
    const auto& tris = Triangles();
    if (!CollisionMesh::Check(verts, tris).empty()) return;
    Mat4 toWorld = gameObject()->transform()->localToWorldMatrix();
    // Shifts the indices past what the caller already holds: after 8 vertices, triangle 0, 1, 2 is
    // stored as 8, 9, 10.
    const int base = static_cast<int>(vertices.size());
    for (const Vec3& v : verts) vertices.push_back(Vec3(toWorld * Vec4(v + center(), 1.0f)));
    for (int i : tris) indices.push_back(base + i);
}

void MeshCollider::Describe(TypeInfo<MeshCollider>& t) {
    DescribeCollider(t);
    t.property("vertices", &MeshCollider::vertices, &MeshCollider::SetVertices)
        .property("triangles", &MeshCollider::triangles, &MeshCollider::SetTriangles)
        .property("mesh", &MeshCollider::mesh, &MeshCollider::SetMesh);
}

}  // namespace rifle
