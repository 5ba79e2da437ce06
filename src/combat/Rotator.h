#pragma once
// Turns about the vertical axis by `curve`(time) × `speed` degrees each
// frame (per frame, not per second: designers tune the curve for that).

#include "platform/anim/AnimationCurve.h"
#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

class Rotator : public rifle::Component {
public:
    rifle::AnimationCurve curve;
    float speed = 1.0f;
    float time = 0.0f;

    void Update() override;

    static void Describe(rifle::TypeInfo<Rotator>& t);
};
