#pragma once
// Triangles to draw. The built-in primitives are made in code ("cube",
// "sphere", "plane", "quad", "capsule", "cylinder", and "cards": three
// upright quads crossed about Y standing on the origin, for foliage); other meshes are OBJ
// files under assets/, or a node of a glTF binary file
// ("models/rifleman.glb#Body", GltfModel.h). The engine's world is left-handed (+X right, +Y up,
// +Z forward), where front faces wind clockwise seen from outside: for each
// triangle (a, b, c), cross(b - a, c - a) points out of the surface.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Value.h"
#include "platform/render/Texture.h"

namespace rifle {

// The skeleton a skinned mesh is bound to: joints by name (they become
// objects of the hierarchy, SkinnedMeshRenderer), each with its parent
// joint, its rest pose (local; a top joint's relative to the model's root)
// and the matrix from the model's space to the joint's at rest.
struct MeshSkin {
    std::vector<std::string> joints;
    std::vector<int> parents;  // index into joints; -1 for a top joint
    std::vector<Vec3> restPosition;
    std::vector<Quat> restRotation;
    std::vector<Vec3> restScale;
    std::vector<Mat4> inverseBind;
    int Find(const std::string& name) const;
};

class Mesh : public Asset {
public:
    std::string name;
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;  // one per vertex
    std::vector<Vec2> uv;       // one per vertex
    std::vector<std::uint32_t> triangles;  // three indices each
    std::vector<Vec4> colors;  // one per vertex (times the material's colour), or none: white
    std::vector<Vec2> uv2;     // the second UV set (lightmaps), or none
    // Baked light read through uv2 (v = 0 at the image's bottom, as uv), RGB,
    // 1 = the light of a sun-lit face; drawn on a MeshRenderer in place of
    // the sun and the ambient. Null: lit as usual.
    TextureRef lightmap;
    // The base colour texture the model file gives (a character's atlas,
    // read through uv), drawn where the scene's material names no texture
    // and leaves the vertex colours in (not the see-through glow). Null: none.
    TextureRef baseTexture;
    // Skinned meshes: up to four joints a vertex (into skin->joints) with
    // weights that add up to 1.
    std::vector<std::array<std::uint8_t, 4>> boneIndices;
    std::vector<Vec4> boneWeights;
    std::shared_ptr<const MeshSkin> skin;
    // A version with about half the triangles that the renderer draws far
    // away (a glTF node "Body.LOD1" beside "Body", on the same skin), or none.
    std::shared_ptr<Mesh> lowDetail;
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

// A mesh field takes a primitive name or an asset path ("models/crate.obj",
// "models/rifleman.glb#Body": the mesh of node Body).
template <>
struct ValueTraits<std::shared_ptr<Mesh>> {
    static std::shared_ptr<Mesh> Read(const Json& j, const ValueContext& ctx);
    static Json Write(const std::shared_ptr<Mesh>& m);
    static std::string Name() { return "Mesh"; }
};

}  // namespace rifle
