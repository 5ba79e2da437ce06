#pragma once
// Each time its object becomes active, the object is destroyed 1 s later.

#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

class DestroySelf : public rifle::Component {
public:
    static constexpr float kDelay = 1.0f;

    void OnEnable() override;

    static void Describe(rifle::TypeInfo<DestroySelf>&) {}
};
