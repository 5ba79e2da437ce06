#pragma once
// A damage probe carried by a camera: each frame it casts ahead along its
// forward and deals `damage` to a live character it finds; it switches
// itself off at its first contact.

#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

class ActionCamera : public rifle::Component {
public:
    float damage = 0.0f;
    float hitCheckDist = 1.0f;
    float velFactor = 0.0f;
    int rayMask = ~(1 << 2);

    void Update() override;
    void OnCollisionEnter(const rifle::Collision& collision) override;

    static void Describe(rifle::TypeInfo<ActionCamera>& t);
};
