#include "platform/engine/Random.h"

#include <cmath>
#include <algorithm>
#include <random>

namespace rifle {
namespace {

std::mt19937_64& Gen() {
    static std::mt19937_64 gen(0);
    return gen;
}

// Our own draws rather than std distributions, whose output differs
// between standard libraries: a seed must give the same run everywhere.
double Unit53() { return static_cast<double>(Gen()() >> 11) * (1.0 / 9007199254740992.0); }  // [0, 1)
double UnitClosed() { return static_cast<double>(Gen()() >> 11) * (1.0 / 9007199254740991.0); }  // [0, 1]

}  // namespace

void Random::InitState(std::uint64_t seed) { Gen().seed(seed); }

int Random::Range(int a, int b) {
    if (a == b) return a;
    bool swapped = a > b;
    long long lo = swapped ? b : a, hi = swapped ? a : b;
    std::uint64_t span = static_cast<std::uint64_t>(hi - lo);
    // Rejection keeps every value equally likely.
    std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t r;
    do r = Gen()(); while (r >= limit);
    long long v = static_cast<long long>(r % span);
    return static_cast<int>(swapped ? hi - v : lo + v);
}

float Random::Range(float a, float b) {
    float v = static_cast<float>(a + (b - a) * UnitClosed());
    // Rounding may not step outside the bounds.
    float lo = std::min(a, b), hi = std::max(a, b);
    return std::clamp(v, lo, hi);
}

float Random::value() { return static_cast<float>(UnitClosed()); }

Vec3 Random::insideUnitSphere() {
    while (true) {
        Vec3 p(static_cast<float>(Unit53() * 2 - 1), static_cast<float>(Unit53() * 2 - 1), static_cast<float>(Unit53() * 2 - 1));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vec3 Random::onUnitSphere() {
    while (true) {
        Vec3 p = insideUnitSphere();
        float l = glm::length(p);
        if (l > 1e-4f) return p / l;
    }
}

Vec2 Random::insideUnitCircle() {
    while (true) {
        Vec2 p(static_cast<float>(Unit53() * 2 - 1), static_cast<float>(Unit53() * 2 - 1));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Quat Random::rotationUniform() {
    // Shoemake's method: uniform over the rotation group.
    double u1 = Unit53(), u2 = Unit53() * 2 * M_PI, u3 = Unit53() * 2 * M_PI;
    double a = std::sqrt(1 - u1), b = std::sqrt(u1);
    Quat q(static_cast<float>(b * std::cos(u3)), static_cast<float>(a * std::sin(u2)), static_cast<float>(a * std::cos(u2)),
           static_cast<float>(b * std::sin(u3)));
    return glm::normalize(q);
}

}  // namespace rifle
