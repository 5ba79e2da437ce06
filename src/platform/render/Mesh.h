#pragma once
// Triangles to draw. The built-in primitives are made in code ("cube",
// "sphere", "plane", "quad", "capsule", "cylinder"); other meshes are OBJ
// files under assets/. The engine's world is left-handed (+X right, +Y up,
// +Z forward), where front faces wind clockwise seen from outside: for each
// triangle (a, b, c), cross(b - a, c - a) points out of the surface.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Value.h"

namespace rifle {

class Mesh : public Asset {
public:
    std::string name;
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;  // one per vertex
    std::vector<Vec2> uv;       // one per vertex
    std::vector<std::uint32_t> triangles;  // three indices each
    Vec3 boundsMin{0, 0, 0};
    Vec3 boundsMax{0, 0, 0};

    void RecalculateBounds();
    int triangleCount() const { return static_cast<int>(triangles.size() / 3); }

    // The shared built-in mesh, or null for another name. Sizes: cube 1,
    // sphere diameter 1, plane 10 × 10 (XZ, facing up), quad 1 × 1 (XY,
    // facing -Z, towards a default camera), capsule and cylinder 2 tall, 1 wide.
    static std::shared_ptr<Mesh> Primitive(const std::string& name);
    // The same with fewer triangles (sphere 120 for 768, capsule, cylinder),
    // for far away; other primitives have one detail.
    static std::shared_ptr<Mesh> PrimitiveLowDetail(const std::string& name);
    static bool IsPrimitiveName(const std::string& name);

    // Wavefront OBJ: v, vt, vn and f (polygons are fanned). OBJ files are
    // right-handed, so X is mirrored and the winding turned on loading.
    static std::shared_ptr<Mesh> LoadAsset(const std::string& fullPath, std::string& error);
    static std::shared_ptr<Mesh> ParseObj(const std::string& text, std::string& error);
};

using MeshRef = std::shared_ptr<Mesh>;

// A mesh field takes a primitive name or an asset path ("models/crate.obj").
template <>
struct ValueTraits<std::shared_ptr<Mesh>> {
    static std::shared_ptr<Mesh> Read(const Json& j, const ValueContext& ctx);
    static Json Write(const std::shared_ptr<Mesh>& m);
    static std::string Name() { return "Mesh"; }
};

}  // namespace rifle
