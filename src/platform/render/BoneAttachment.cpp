/*
 * Holds an object to a skeleton joint, keeping the placement it had relative to the joint's rest
 * pose. Start finds the joint and stores that offset once; LateUpdate applies it to the joint's
 * current matrix and writes position and rotation, leaving scale alone.
 */
#include "platform/render/BoneAttachment.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace rifle {

RIFLEMAN_COMPONENT(BoneAttachment);

void BoneAttachment::Describe(TypeInfo<BoneAttachment>& t) {
    t.field("skin", &BoneAttachment::skin).field("bone", &BoneAttachment::bone);
}

void BoneAttachment::Start() {
    SkinnedMeshRenderer* s = skin.get();
    if (!s && transform()->parent()) s = transform()->parent()->gameObject()->GetComponentInChildren<SkinnedMeshRenderer>(true);
    const int j = s && s->mesh && s->mesh->skin ? s->mesh->skin->Find(bone) : -1;
    if (j < 0 || static_cast<size_t>(j) >= s->bones().size() || !s->bones()[static_cast<size_t>(j)]) {
        Log::Error("BoneAttachment on " + ObjectPath(gameObject()) + ": no joint '" + bone + "' in a skinned mesh");
        SetEnabled(false);
        return;
    }
    bone_ = s->bones()[static_cast<size_t>(j)];
    // The joint at rest in the world: the skeleton's space (the renderer's) times the joint's rest matrix.
    const Mat4 restJoint = s->transform()->localToWorldMatrix() * glm::inverse(s->mesh->skin->inverseBind[static_cast<size_t>(j)]);
    // With no rotation or scale, a joint resting at height 1 and an object at 1.2 give 0.2; when
    // the joint rises to 1.5, the object goes to 1.7.
    offset_ = glm::inverse(restJoint) * transform()->localToWorldMatrix();
}

void BoneAttachment::LateUpdate() {
    GameObject* b = bone_.get();
    if (!b) return;
    const Mat4 m = b->transform()->localToWorldMatrix() * offset_;
    transform()->SetPosition(Vec3(m[3]));
    // Unit columns remove scale, which quat_cast would misread as rotation.
    const glm::mat3 r(glm::normalize(Vec3(m[0])), glm::normalize(Vec3(m[1])), glm::normalize(Vec3(m[2])));
    transform()->SetRotation(glm::normalize(glm::quat_cast(r)));
}

}  // namespace rifle
