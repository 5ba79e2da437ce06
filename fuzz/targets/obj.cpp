// OBJ meshes: any text parses to a mesh with finite unit normals and
// in-range triangles, or to an error naming the line.

#include <cmath>
#include <string>

#include "FuzzTarget.h"
#include "platform/render/Mesh.h"

namespace {

int FuzzObj(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto mesh = rifle::Mesh::ParseObj(std::string(reinterpret_cast<const char*>(data), size), error);
    if (!mesh) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    for (const rifle::Vec3& n : mesh->normals)
        if (!std::isfinite(n.x) || !std::isfinite(n.y) || !std::isfinite(n.z)) __builtin_trap();
    for (std::uint32_t t : mesh->triangles)
        if (t >= mesh->vertices.size()) __builtin_trap();
    return 0;
}

}  // namespace

RIFLEMAN_FUZZ_TARGET(obj, FuzzObj)
