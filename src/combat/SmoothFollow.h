#pragma once
// The follow camera of the last-kill shot: trails its target (the bullet,
// then the enemy) at `offset`, whose height and distance are fixed at 7 and
// 5, and looks at it. It moves on real time, so it keeps pace with a bullet
// crawling in slow motion. Once the shot has put time back (`timeReset`) it
// also eases the time scale the rest of the way to 1.
//
// `lookTarget`, when set, is looked at instead of the target, raised by
// `lookOffset`: the rig points it at the enemy's body at impact, so the
// shot ends on the chest and not on whichever limb the bullet struck.
// When it starts it lets go of the fire button, so the shot that launched
// the bullet does not keep firing.

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/TypeInfo.h"
#include "platform/framework/InputControl.h"

class SmoothFollow : public rifle::Component {
public:
    rifle::Ref<rifle::Transform> target;
    rifle::Vec3 offset{0, 7, 5};
    float smothTime = 0.125f;
    rifle::Vec3 diserPosition{0, 0, 0};
    rifle::Vec3 smothPosition{0, 0, 0};
    rifle::Ref<rifle::Transform> lookTarget;
    rifle::Vec3 lookOffset{0, 0, 0};
    rifle::Ref<rifle::InputControl> inputControl;  // the scene's when unset

    // The point the camera turns to this frame.
    rifle::Vec3 LookPoint() const;

    void Start() override;
    void Update() override;

    static void Describe(rifle::TypeInfo<SmoothFollow>& t);
};
