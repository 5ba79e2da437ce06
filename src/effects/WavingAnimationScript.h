#pragma once
// Waving foliage: every frame the "_WaveAndDistance" vector of the
// renderer's own material drifts, x up and y down by a random share of
// w × dt × 0.1 each; the waving shader reads it.

#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

class WavingAnimationScript : public rifle::Component {
public:
    static constexpr const char* kWaveProperty = "_WaveAndDistance";

    void Update() override;

    static void Describe(rifle::TypeInfo<WavingAnimationScript>&) {}
};
