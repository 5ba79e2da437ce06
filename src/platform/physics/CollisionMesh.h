#pragma once
// Triangles for a MeshCollider from a JSON file under assets/:
//   {"vertices": [[x, y, z], ...], "triangles": [i0, i1, i2, ...]}
// Triangles are three vertex indices each.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Value.h"

namespace rifle {

class CollisionMesh : public Asset {
public:
    std::vector<Vec3> vertices;
    std::vector<int> triangles;

    // An empty string when the indices fit the vertices, else what is wrong.
    static std::string Check(const std::vector<Vec3>& vertices, const std::vector<int>& triangles);

    static std::shared_ptr<CollisionMesh> LoadAsset(const std::string& fullPath, std::string& error);
};

}  // namespace rifle
