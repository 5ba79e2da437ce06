#pragma once
// A float over time: sorted keys, linear or Hermite (tangent) interpolation
// between them, held flat outside. Scene files write a curve as
//   [[0, 0], [1, 1]]                                 linear
//   [[0, 0, 0, 2], [1, 1, 0, 0]]                     time, value, in, out: Hermite
//   [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 0}, ...]
//   {"mode": "hermite", "keys": [...]}               either, said outright
// Keys that carry tangents make a Hermite curve unless "mode" says otherwise.

#include <string>
#include <vector>

#include "platform/engine/Value.h"

namespace rifle {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;   // slope arriving at the key
    float outTangent = 0;  // slope leaving it
    bool operator==(const Keyframe&) const = default;
};

class AnimationCurve {
public:
    enum class Interpolation { Linear, Hermite };

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys, Interpolation mode = Interpolation::Linear);

    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Flat tangents at both ends: starts and stops gently.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

    // 0 with no keys; the first or last value outside the keys.
    float Evaluate(float time) const;

    // Inserts keeping the keys sorted; a key already at that time takes the
    // new value. The key's index.
    int AddKey(float time, float value);
    int AddKey(const Keyframe& key);
    void RemoveKey(int index);

    const std::vector<Keyframe>& keys() const { return keys_; }
    int length() const { return static_cast<int>(keys_.size()); }
    // Time of the last key (0 with none).
    float endTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

    Interpolation interpolation = Interpolation::Linear;

private:
    int FindKey(float time) const;  // -1 when no key is at that time

    std::vector<Keyframe> keys_;
};

template <>
struct ValueTraits<AnimationCurve> {
    static AnimationCurve Read(const Json& j, const ValueContext& ctx);
    static Json Write(const AnimationCurve& c);
    static std::string Name() { return "AnimationCurve"; }
};

}  // namespace rifle
