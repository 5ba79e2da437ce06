/*
 * Ties a collider's life to the physics world, adding it on enable and removing it on disable or
 * destruction, and passes shape changes on as dirty marks. It also supplies default geometry for
 * the navigation build: a subclass's LocalBounds, shifted by the center, becomes a world-space box
 * of twelve triangles.
 */
#include "platform/physics/Collider.h"

#include <btBulletCollisionCommon.h>

#include "platform/engine/GameObject.h"
#include "platform/physics/PhysicsWorld.h"

namespace rifle {

Collider::Collider() = default;

Collider::~Collider() {
    if (world_ && registered_) world_->RemoveCollider(this);
}

void Collider::OnEnable() {
    if (PhysicsWorld* w = GetSystem<PhysicsWorld>()) w->AddCollider(this);
}

void Collider::OnDisable() {
    if (world_) world_->RemoveCollider(this);
}

void Collider::MarkDirty() {
    if (world_) world_->MarkDirty(this);
}

void Collider::SetCenter(Vec3 c) {
    center_ = c;
    MarkDirty();
}

void Collider::SetTrigger(bool on) {
    // Setting the same value again must not mark the collider dirty.
    if (on == isTrigger_) return;
    isTrigger_ = on;
    MarkDirty();
}

void Collider::AppendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const {
    Vec3 min, max;
    LocalBounds(min, max);
    AppendBox(gameObject()->transform()->localToWorldMatrix(), min + center_, max + center_, vertices, indices);
}

void Collider::AppendBox(const Mat4& toWorld, const Vec3& min, const Vec3& max, std::vector<Vec3>& vertices,
                         std::vector<int>& indices) {
    // The vectors are shared by many colliders, so indices start after what is there: a second box
    // begins at 8.
    const int base = static_cast<int>(vertices.size());
    // Corner i has x from bit 0, y from bit 1, z from bit 2.
    for (int i = 0; i < 8; ++i) {
        // Corner 5 is binary 101: max x, min y, max z.
        Vec3 p((i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z);
        vertices.push_back(Vec3(toWorld * Vec4(p, 1.0f)));
    }
    // Faces counter-clockwise seen from outside (the normal is cross(b - a, c - a)).
    static const int kFaces[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
    static const Vec3 kOutward[6] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};
    // The inverse transpose keeps normals perpendicular to their faces under uneven scale.
    Mat4 normalMatrix = glm::transpose(glm::inverse(toWorld));
    for (int f = 0; f < 6; ++f) {
        const int* q = kFaces[f];
        int tri[2][3] = {{q[0], q[1], q[2]}, {q[0], q[2], q[3]}};
        // Independent of vertex order, so it can judge the winding, which tells Recast which side
        // is up.
        Vec3 out = Vec3(normalMatrix * Vec4(kOutward[f], 0.0f));
        for (auto& t : tri) {
            const Vec3& a = vertices[static_cast<size_t>(base + t[0])];
            const Vec3& b = vertices[static_cast<size_t>(base + t[1])];
            const Vec3& c = vertices[static_cast<size_t>(base + t[2])];
            // A mirroring scale turns the winding over; turn it back.
            if (glm::dot(glm::cross(b - a, c - a), out) < 0) std::swap(t[1], t[2]);
            for (int k : t) indices.push_back(base + k);
        }
    }
}

}  // namespace rifle
