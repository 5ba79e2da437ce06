#pragma once
// The one random generator of the game. Seeded by the engine (the driver's
// --seed), so a run can be reproduced.

#include <cstdint>

#include "platform/engine/Math.h"

namespace rifle {

class Random {
public:
    static void InitState(std::uint64_t seed);
    // Ints in [a, b): b excluded; Range(a, a) gives a. Swapped bounds give (b, a].
    static int Range(int a, int b);
    // Floats in [a, b], both ends included.
    static float Range(float a, float b);
    static float value();  // [0, 1]
    static Vec3 insideUnitSphere();
    static Vec3 onUnitSphere();
    static Vec2 insideUnitCircle();
    static Quat rotationUniform();
};

}  // namespace rifle
