#pragma once
// Keeps its object on a joint of a skinned mesh's skeleton (a hit box on the
// head, a gun in a hand) while staying where it is in the hierarchy, so
// paths to it do not change. Where it stands when it starts, measured
// against the skeleton at rest, is its offset from the joint; after every
// frame's animation (LateUpdate) it is moved to the joint's pose times that
// offset.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeInfo.h"

namespace rifle {

class SkinnedMeshRenderer;
class GameObject;

class BoneAttachment : public Component {
public:
    Ref<SkinnedMeshRenderer> skin;  // the first in its parent's subtree when unset
    std::string bone;

    GameObject* boneObject() const { return bone_.get(); }

    void Start() override;
    void LateUpdate() override;

    static void Describe(TypeInfo<BoneAttachment>& t);

private:
    Ref<GameObject> bone_;
    Mat4 offset_{1.0f};
};

}  // namespace rifle
