/*
 * Binds a skinned mesh to joint objects in the hierarchy and turns their current pose into
 * matrices. BuildSkeleton, run on waking, finds or creates an object for each joint and notes
 * which skin it did so for. JointMatrices later reads the poses back, and refuses if the mesh's
 * skin is no longer the noted one, so a mesh change needs another BuildSkeleton first.
 */
#include "platform/render/SkinnedMeshRenderer.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace rifle {

RIFLEMAN_COMPONENT(SkinnedMeshRenderer);

void SkinnedMeshRenderer::Describe(TypeInfo<SkinnedMeshRenderer>& t) {
    DescribeRenderer(t);
    t.field("mesh", &SkinnedMeshRenderer::mesh).field("rootBone", &SkinnedMeshRenderer::rootBone);
}

void SkinnedMeshRenderer::Awake() { BuildSkeleton(); }

GameObject* SkinnedMeshRenderer::skeletonRoot() const { return rootBone ? rootBone.get() : gameObject(); }

namespace {

// Depth first: a child's whole subtree is searched before its next sibling, and `under` itself is
// not tested. With duplicate names the first one met wins.
GameObject* FindNamed(Transform* under, const std::string& name) {
    for (Transform* c : under->children()) {
        if (c->gameObject()->name == name) return c->gameObject();
        if (GameObject* g = FindNamed(c, name)) return g;
    }
    return nullptr;
}

}  // namespace

GameObject* SkinnedMeshRenderer::Bone(const std::string& name) const {
    for (const Ref<GameObject>& b : bones_)
        if (b && b->name == name) return b.get();
    return nullptr;
}

void SkinnedMeshRenderer::BuildSkeleton() {
    bones_.clear();
    builtFor_ = nullptr;
    if (!mesh || !mesh->skin) return;
    const MeshSkin& skin = *mesh->skin;
    GameObject* root = skeletonRoot();
    bones_.resize(skin.joints.size());
    // Parents come before children in no particular order: resolve by walking up.
    std::vector<bool> done(skin.joints.size(), false);
    auto make = [&](auto&& self, size_t j) -> GameObject* {
        if (done[j]) return bones_[j].get();
        // Marked before the parent is resolved, so a loop in the parents ends: the second visit
        // returns the still empty ref and that joint hangs under the root.
        done[j] = true;
        Transform* parent = root->transform();
        const int p = skin.parents[j];
        if (p >= 0 && static_cast<size_t>(p) != j)
            if (GameObject* pg = self(self, static_cast<size_t>(p))) parent = pg->transform();
        GameObject* g = FindNamed(root->transform(), skin.joints[j]);
        if (!g) {
            g = Engine::Get().CreateObject(skin.joints[j]);
            g->transform()->SetParent(parent, false);
        }
        Transform* t = g->transform();
        // Found joints are reset too, so building again puts an animated skeleton back in its rest
        // pose.
        t->SetLocalPosition(skin.restPosition[j]);
        t->SetLocalRotation(skin.restRotation[j]);
        t->SetLocalScale(skin.restScale[j]);
        bones_[j] = g;
        return g;
    };
    for (size_t j = 0; j < skin.joints.size(); ++j) make(make, j);
    builtFor_ = mesh->skin.get();
}

bool SkinnedMeshRenderer::JointMatrices(std::vector<Mat4>& out) const {
    if (!mesh || !mesh->skin || mesh->skin.get() != builtFor_ || bones_.empty()) return false;
    const MeshSkin& skin = *mesh->skin;
    const Mat4 toLocal = glm::inverse(transform()->localToWorldMatrix());
    for (size_t j = 0; j < bones_.size(); ++j) {
        const GameObject* b = bones_[j].get();
        // Read right to left: mesh space to joint space at rest, out to the world by the current
        // pose, then into this object's space. A destroyed joint still appends an identity, which
        // keeps later matrices at their joint's index.
        out.push_back(b ? toLocal * b->transform()->localToWorldMatrix() * skin.inverseBind[j] : Mat4(1));
    }
    return true;
}

}  // namespace rifle
