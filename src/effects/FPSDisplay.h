#pragma once
// The frame-time display: an average of the unscaled frame time (so slow
// motion and pause do not move it), drawn at the top centre of the screen
// in white as "16.7 ms (60 fps)", in a font H × 2 / 50 pixels high.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

class FPSDisplay : public rifle::Component {
public:
    float deltaTime = 0.0f;

    void Update() override;
    void LateUpdate() override;

    // The label for an averaged frame time in seconds.
    static std::string Label(float deltaTime);

    static void Describe(rifle::TypeInfo<FPSDisplay>& t) { t.field("deltaTime", &FPSDisplay::deltaTime); }
};
