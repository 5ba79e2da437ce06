#pragma once
// Focus follows the view: every frame a ray from the object along its
// forward axis; on a hit the depth-of-field focus distance of the object's
// DepthOfField moves towards the hit's distance by at most dt × `lerpSpeed`,
// `currentHitObject` names what was hit and a debug ray shows the hit.
// Without a hit nothing changes.

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/TypeInfo.h"

class SetDofFocusPointToCameraRay : public rifle::Component {
public:
    float lerpSpeed = 2.0f;
    rifle::Ref<rifle::GameObject> currentHitObject;

    void Update() override;

    static void Describe(rifle::TypeInfo<SetDofFocusPointToCameraRay>& t) {
        t.field("lerpSpeed", &SetDofFocusPointToCameraRay::lerpSpeed).field("currentHitObject", &SetDofFocusPointToCameraRay::currentHitObject);
    }
};
