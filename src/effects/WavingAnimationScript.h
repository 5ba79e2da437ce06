#pragma once
// Waving foliage: every frame the "_WaveAndDistance" vector of the
// renderer's own material drifts, x up and y down by a random share in
// [0, 1] of w × dt × 0.1 each; the "Foliage" shader reads it. The shares
// come from numbers of its own, so foliage never shifts the game's random
// numbers (a map with or without its bushes plays the same fight).

#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

class WavingAnimationScript : public rifle::Component {
public:
    static constexpr const char* kWaveProperty = "_WaveAndDistance";

    void Awake() override;
    void Update() override;

    static void Describe(rifle::TypeInfo<WavingAnimationScript>&) {}

private:
    float Share();  // [0, 1]
    std::uint64_t rng_ = 1;
};
