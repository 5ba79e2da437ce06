#pragma once
// Vectors and rotations for the whole engine (glm underneath). Rotations are
// unit quaternions; Euler angles are degrees, applied Z, then X, then Y
// (roll, pitch, yaw), which is what designers type into scene files.

#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace rifle {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

inline constexpr Vec3 kVecForward{0, 0, 1};
inline constexpr Vec3 kVecUp{0, 1, 0};
inline constexpr Vec3 kVecRight{1, 0, 0};

inline Quat QuatIdentity() { return Quat(1, 0, 0, 0); }

// Degrees, Z then X then Y.
inline Quat QuatFromEuler(const Vec3& deg) {
    Vec3 r = glm::radians(deg);
    Quat qx = glm::angleAxis(r.x, kVecRight);
    Quat qy = glm::angleAxis(r.y, kVecUp);
    Quat qz = glm::angleAxis(r.z, kVecForward);
    return glm::normalize(qy * qx * qz);
}

inline Quat QuatAngleAxis(float degrees, const Vec3& axis) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

// Rotation that looks along `forward` with `up` kept as close as possible.
inline Quat QuatLookRotation(const Vec3& forward, const Vec3& up = kVecUp) {
    float len = glm::length(forward);
    if (len < 1e-6f) return QuatIdentity();
    Vec3 f = forward / len;
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) r = glm::cross(glm::abs(f.y) < 0.99f ? kVecUp : kVecRight, f);
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

}  // namespace rifle
