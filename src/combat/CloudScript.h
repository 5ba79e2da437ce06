#pragma once
// One drifting 2D cloud: moves left at its own random speed and, past the
// left edge, asks the environment ("Env") for a new cloud and goes. A cloud
// whose speed came out 0 stays where it is.

#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

class CloudScript : public rifle::Component {
public:
    static constexpr float kLeftEdge = -15.0f;

    float velocityValue = 0.0f;

    void Start() override;
    void FixedUpdate() override;

    static void Describe(rifle::TypeInfo<CloudScript>& t);

private:
    bool gone_ = false;
};
