/*
 * Reads triangle meshes from JSON into shared assets and checks that the indices fit the vertices;
 * a file that fails gives null, with the reason left in the caller's error text.
 */
#include "platform/physics/CollisionMesh.h"

#include "platform/engine/SceneLoader.h"

namespace rifle {

// Only the first bad entry is named: with 4 vertices, triangles {0, 1, 4} give a message about
// index 4 at entry 2. Two empty lists pass.
std::string CollisionMesh::Check(const std::vector<Vec3>& vertices, const std::vector<int>& triangles) {
    if (triangles.size() % 3 != 0)
        return "triangles holds " + std::to_string(triangles.size()) + " indices, not a multiple of 3";
    for (size_t i = 0; i < triangles.size(); ++i)
        if (triangles[i] < 0 || triangles[i] >= static_cast<int>(vertices.size()))
            return "triangle index " + std::to_string(triangles[i]) + " (entry " + std::to_string(i) + ") is outside the " +
                   std::to_string(vertices.size()) + " vertices";
    return "";
}

std::shared_ptr<CollisionMesh> CollisionMesh::LoadAsset(const std::string& fullPath, std::string& error) {
    Json doc;
    if (!SceneLoader::ReadJsonFile(fullPath, doc, error)) return nullptr;
    auto mesh = std::make_shared<CollisionMesh>();
    GlobalValueContext ctx;
    try {
        if (!doc.is_object()) throw ValueError("a collision mesh file holds a JSON object");
        // A missing key reads as an empty list, so {} loads as a mesh without triangles.
        mesh->vertices = ValueTraits<std::vector<Vec3>>::Read(doc.value("vertices", Json::array()), ctx);
        mesh->triangles = ValueTraits<std::vector<int>>::Read(doc.value("triangles", Json::array()), ctx);
    } catch (const ValueError& e) {
        error = fullPath + ": " + e.what();
        return nullptr;
    }
    if (std::string bad = Check(mesh->vertices, mesh->triangles); !bad.empty()) {
        error = fullPath + ": " + bad;
        return nullptr;
    }
    return mesh;
}

}  // namespace rifle
