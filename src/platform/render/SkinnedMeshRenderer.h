#pragma once
// An animated character's renderer: a skinned mesh (a glTF node's,
// "models/rifleman.glb#Body") bound to a skeleton whose joints are objects
// of the hierarchy, so animations pose them, a gun can hang from a hand and
// hit boxes follow the bones (BoneAttachment). The vertex shader blends up
// to four joints a vertex; the renderer takes the joint matrices once a
// frame for each skinned mesh it draws.
//
// When it wakes, the renderer finds each joint of the mesh's skin by name
// under `rootBone` (its own object when unset) and makes the ones that are
// missing, each under its parent joint (a top joint under the root), in its
// rest pose. Two renderers with the same root share one skeleton (the
// thermal view's glowing body and the plain one). A mesh without a skin (or
// a primitive name) draws as a plain mesh.

#include <vector>

#include "platform/engine/Ref.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace rifle {

class GameObject;

class SkinnedMeshRenderer : public Renderer {
public:
    MeshRef mesh;
    Ref<GameObject> rootBone;

    // The joint objects, one per joint of the mesh's skin (empty refs for
    // joints destroyed since); empty for a mesh without a skin.
    const std::vector<Ref<GameObject>>& bones() const { return bones_; }
    GameObject* Bone(const std::string& name) const;
    GameObject* skeletonRoot() const;
    // Makes or finds the joints (done when it wakes; again after the mesh changes).
    void BuildSkeleton();
    // Appends one matrix a joint: from the mesh's space at rest to its space
    // in the current pose (the renderer object's own space). False for a
    // mesh without a skin.
    bool JointMatrices(std::vector<Mat4>& out) const;

    void Awake() override;

    static void Describe(TypeInfo<SkinnedMeshRenderer>& t);

private:
    std::vector<Ref<GameObject>> bones_;
    const MeshSkin* builtFor_ = nullptr;
};

}  // namespace rifle
