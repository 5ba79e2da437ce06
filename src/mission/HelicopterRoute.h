#pragma once
// An enemy helicopter flying a loop of route points at a steady speed,
// turning its nose along the way. Brought down (its ExplosiveObject
// detonated), it stops flying: the body drops under gravity as a wreck and
// its objective marker goes off the HUD.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeInfo.h"
#include "platform/framework/ExplosiveObject.h"

class HelicopterRoute : public rifle::Component {
public:
    std::vector<rifle::Ref<rifle::Transform>> route;
    float speed = 8.0f;           // metres a second
    float turnSpeed = 90.0f;      // degrees a second
    float arriveDistance = 1.0f;  // the next point counts as reached within this
    int routeIndex = 0;           // the point flown to now
    bool crashed = false;

    rifle::Ref<rifle::ExplosiveObject> explosive;  // the one on this object when unset

    void Start() override;
    void Update() override;

    static void Describe(rifle::TypeInfo<HelicopterRoute>& t);

private:
    void Crash();
};
