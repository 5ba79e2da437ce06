// glTF binary files: any bytes are a model whose meshes index only their own
// vertices and joints and whose numbers are finite, or an error saying why.

#include <cmath>
#include <string>

#include "FuzzTarget.h"
#include "platform/render/GltfModel.h"

namespace {

bool Finite(const rifle::Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

int FuzzGltf(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto model = rifle::GltfModel::Parse(std::string(reinterpret_cast<const char*>(data), size), error);
    if (!model) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    for (const auto& node : model->nodes) {
        if (!Finite(node.position) || !std::isfinite(node.rotation.w)) __builtin_trap();
        if (!node.mesh) continue;
        const rifle::Mesh& m = *node.mesh;
        // Entries are vertex numbers: with 3 vertices, 0 to 2 pass and 3 already traps.
        for (std::uint32_t t : m.triangles)
            if (t >= m.vertices.size()) __builtin_trap();
        for (const rifle::Vec3& v : m.vertices)
            if (!Finite(v)) __builtin_trap();
        if (m.skin) {
            // These arrays run side by side: one set of bone indices for each vertex, one inverse
            // bind and one parent for each joint. If one were shorter, code indexing it by vertex
            // or joint number would read past its end.
            if (m.boneIndices.size() != m.vertices.size() || m.skin->inverseBind.size() != m.skin->joints.size() ||
                m.skin->parents.size() != m.skin->joints.size())
                __builtin_trap();
            for (const auto& j : m.boneIndices)
                for (std::uint8_t k : j)
                    if (k >= m.skin->joints.size()) __builtin_trap();
        }
    }
    for (const auto& clip : model->clips)
        for (const rifle::BoneTrack& b : clip->bones) {
            // Finite starting values, so a channel that Sample leaves untouched still passes the
            // check below.
            rifle::Vec3 p(0), s(1);
            rifle::Quat r(1, 0, 0, 0);
            // Half-way through the clip: a length of 2 is sampled at 1, and a length that isn't
            // finite reaches Sample as the time.
            b.Sample(clip->length * 0.5f, p, r, s);
            if (!Finite(p) || !Finite(s)) __builtin_trap();
        }
    return 0;
}

}  // namespace

RIFLEMAN_FUZZ_TARGET(gltf, FuzzGltf)
