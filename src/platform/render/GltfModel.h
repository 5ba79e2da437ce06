#pragma once
// A glTF 2.0 binary file (.glb) read with tinygltf: its node hierarchy, the
// mesh of each node that has one, skins and animations. Only data inside
// the file is read (no external buffers or images).
//
// What is kept:
// - Meshes: positions, normals, TEXCOORD_0, TEXCOORD_1 (the second UV set,
//   which lightmaps use), COLOR_0, JOINTS_0 and WEIGHTS_0. A node's
//   primitives are joined into one Mesh; each primitive's material base
//   colour factor is multiplied into its vertex colours, so a model made of
//   flat-coloured parts draws in one call. The first primitive's base
//   colour texture (on TEXCOORD_0) is the mesh's `baseTexture`, which the
//   renderer draws where the scene's material names no texture (a
//   character's atlas); other textures inside the file are not read.
//   glTF's UVs are taken as they stand (v = 0 at the image's bottom, as
//   the engine's meshes have them). Materials are listed
//   (`materials`: base colour, emissive, alpha mode) for callers that want them.
// - Levels of detail: a node named "N.LOD1" with a mesh on the same skin as
//   node N's is N's mesh's `lowDetail`, which the renderer draws far away.
// - Skins: the joints (node names), their parents and rest poses, and the
//   inverse bind matrices (MeshSkin), on the mesh of each skinned node.
// - Animations: one AnimationClip per animation, named as in the file, with
//   a BoneTrack per animated node (translation, rotation, scale; linear or
//   step; cubic spline keys keep their values and interpolate linearly).
//   glTF clips loop; a state of the Animator can say otherwise.
//
// glTF is right-handed and the engine left-handed: X is mirrored (points,
// directions, rotations and matrices) and the winding turned, as for OBJ.
// glTF's +Z forward stays the object's forward.
//
// A damaged or hostile file is refused with one error that says where:
// "models/x.glb: accessor 3 (POSITION of mesh 0): reads past its buffer view".

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/engine/Math.h"
#include "platform/engine/Value.h"
#include "platform/render/Mesh.h"

namespace rifle {

class GltfModel : public Asset {
public:
    struct Node {
        std::string name;
        int parent = -1;
        Vec3 position{0, 0, 0};
        Quat rotation = QuatIdentity();
        Vec3 scale{1, 1, 1};
        MeshRef mesh;  // null for a node without one
    };
    struct MaterialInfo {
        std::string name;
        Color baseColor;
        Color emissive{0, 0, 0, 1};
        std::string alphaMode = "OPAQUE";  // OPAQUE, MASK, BLEND
    };

    std::vector<Node> nodes;
    std::vector<MaterialInfo> materials;
    std::vector<AnimationClipRef> clips;

    MeshRef MeshOf(const std::string& nodeName) const;
    AnimationClipRef Clip(const std::string& name) const;
    int FindNode(const std::string& name) const;
    std::string MeshNodeNames() const;  // "Body, Gun" for error texts
    std::string ClipNames() const;

    // The file's bytes; null and `error` (without the file's name) when refused.
    static std::shared_ptr<GltfModel> Parse(const std::string& bytes, std::string& error);
    static std::shared_ptr<GltfModel> LoadAsset(const std::string& fullPath, std::string& error);
};

}  // namespace rifle
