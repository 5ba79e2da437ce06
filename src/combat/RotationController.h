#pragma once
// Spins at constant rates about its own three axes (degrees per second).

#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

class RotationController : public rifle::Component {
public:
    float speedX = 20.0f;
    float speedY = 40.0f;
    float speedZ = 80.0f;

    void Update() override;

    static void Describe(rifle::TypeInfo<RotationController>& t);
};
