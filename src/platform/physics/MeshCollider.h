#pragma once
// A triangle mesh: vertices in the object's local space and three indices
// per triangle, set inline (scene files: "vertices": [[x, y, z], ...],
// "triangles": [0, 1, 2, ...]) or from a CollisionMesh asset ("mesh"),
// which wins when both are given. Static or kinematic use keeps the exact
// triangles; on a dynamic body the mesh acts as its convex hull.
// Bad indices are logged when the shape is built, and the collider then
// takes no part.

#include <memory>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/CollisionMesh.h"

class btTriangleMesh;

namespace rifle {

class MeshCollider : public Collider {
public:
    MeshCollider();
    ~MeshCollider() override;

    std::vector<Vec3> vertices() const { return vertices_; }
    void SetVertices(std::vector<Vec3> v);
    std::vector<int> triangles() const { return triangles_; }
    void SetTriangles(std::vector<int> t);
    std::shared_ptr<CollisionMesh> mesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<CollisionMesh> m);

    void AppendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;

    static void Describe(TypeInfo<MeshCollider>& t);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale, bool forBody) override;
    void LocalBounds(Vec3& min, Vec3& max) const override;

private:
    const std::vector<Vec3>& Vertices() const { return mesh_ ? mesh_->vertices : vertices_; }
    const std::vector<int>& Triangles() const { return mesh_ ? mesh_->triangles : triangles_; }

    std::vector<Vec3> vertices_;
    std::vector<int> triangles_;
    std::shared_ptr<CollisionMesh> mesh_;
    std::unique_ptr<btTriangleMesh> meshData_;  // what the triangle shape reads
};

}  // namespace rifle
