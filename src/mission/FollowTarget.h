#pragma once
// The opening camera rig: glides towards its target and keeps its camera
// looking at it. The glide never ends by itself; the objective panel's
// start button hides the rig.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeInfo.h"

class FollowTarget : public rifle::Component {
public:
    rifle::Ref<rifle::Transform> target;
    rifle::Ref<rifle::Transform> startcamera;
    float speed = 1.0f;  // interpolation rate per second

    void Start() override;
    void Update() override;

    static void Describe(rifle::TypeInfo<FollowTarget>& t);

private:
    void Aim();
};
