/*
 * Stores keys ordered by time and turns a time into a value by finding the two neighbouring keys
 * and blending between them, in a straight line or along a cubic Hermite curve. The constructor
 * sets the order and AddKey keeps it; evaluation and key lookup both depend on it because they use
 * binary search. The JSON reader picks the mode from the keys when none is given.
 */
#include "platform/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace rifle {
namespace {

// Two keys closer than this in time are the same key.
constexpr float kSameTime = 1e-6f;

float Number(const Json& j, const char* what) {
    if (!j.is_number()) throw ValueError(std::string("key ") + what + ": expected a number, got " + JsonKind(j));
    try {
        return JsonToFloat(j);
    } catch (const ValueError&) {
        throw ValueError(std::string("key ") + what + " is not a finite float");
    }
}

// Sets hasTangents but never clears it, so one flag passed through a whole list tells whether at
// least one key had tangents.
Keyframe ReadKey(const Json& j, bool& hasTangents) {
    Keyframe k;
    if (j.is_array()) {
        if (j.size() != 2 && j.size() != 4)
            throw ValueError("a key is [time, value] or [time, value, inTangent, outTangent], got " + std::to_string(j.size()) + " numbers");
        k.time = Number(j[0], "time");
        k.value = Number(j[1], "value");
        if (j.size() == 4) {
            k.inTangent = Number(j[2], "inTangent");
            k.outTangent = Number(j[3], "outTangent");
            hasTangents = true;
        }
        return k;
    }
    if (!j.is_object()) throw ValueError("expected a key ([time, value] or {\"time\", \"value\"}), got " + JsonKind(j));
    if (!j.contains("time") || !j.contains("value")) throw ValueError("a key needs \"time\" and \"value\"");
    for (const auto& [key, value] : j.items()) {
        if (key == "time") k.time = Number(value, "time");
        else if (key == "value") k.value = Number(value, "value");
        else if (key == "inTangent") k.inTangent = Number(value, "inTangent"), hasTangents = true;
        else if (key == "outTangent") k.outTangent = Number(value, "outTangent"), hasTangents = true;
        else throw ValueError("unknown key field '" + key + "'");
    }
    return k;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys, Interpolation mode) : interpolation(mode), keys_(std::move(keys)) {
    // Keys with equal times keep the order given; unlike AddKey, the constructor does not merge
    // them.
    std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0}, {t1, v1}}, Interpolation::Linear);
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0}, {t1, v1}}, Interpolation::Hermite);
}

float AnimationCurve::Evaluate(float t) const {
    if (keys_.empty()) return 0;
    // Outside the keys the curve holds the nearer end's value. After these two checks t lies
    // strictly between the first and last times, so the search below finds a key that also has one
    // before it.
    if (!(t > keys_.front().time)) return keys_.front().value;  // NaN lands here too
    if (t >= keys_.back().time) return keys_.back().value;
    auto hi = std::upper_bound(keys_.begin(), keys_.end(), t, [](float x, const Keyframe& k) { return x < k.time; });
    const Keyframe& b = *hi;
    const Keyframe& a = *(hi - 1);
    const float span = b.time - a.time;
    if (span <= 0) return b.value;
    const float s = (t - a.time) / span;
    // Between keys (0, 0) and (0.3, 1.2), t = 0.15 gives s = 0.5 and a value of 0.6.
    if (interpolation == Interpolation::Linear) return a.value + (b.value - a.value) * s;
    const float s2 = s * s, s3 = s2 * s;
    // Tangents are slopes per unit of time, so span scales them to the 0 to 1 range of s. At s =
    // 0.5 the weights are 0.5, 0.125, 0.5 and -0.125; with zero tangents that gives the mean of
    // the two values.
    const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

int AnimationCurve::FindKey(float time) const {
    // Finds the first key no earlier than time minus the tolerance, then accepts it only if it is
    // no later than time plus the tolerance. With a single key at 0.5, asking for 0.5000005 finds
    // it, while 0.51 yields -1.
    auto at = std::lower_bound(keys_.begin(), keys_.end(), time - kSameTime, [](const Keyframe& k, float x) { return k.time < x; });
    return at != keys_.end() && at->time <= time + kSameTime ? static_cast<int>(at - keys_.begin()) : -1;
}

int AnimationCurve::AddKey(float time, float value) {
    if (int i = FindKey(time); i >= 0) {
        keys_[static_cast<size_t>(i)].value = value;  // keeps its tangents
        return i;
    }
    return AddKey(Keyframe{time, value});
}

int AnimationCurve::AddKey(const Keyframe& key) {
    if (int i = FindKey(key.time); i >= 0) {
        // Replaces the whole key, tangents included, unlike the overload that takes a bare value.
        keys_[static_cast<size_t>(i)] = key;
        return i;
    }
    // Inserting before the first later key keeps the list sorted: adding 0.5 to keys at 0, 0.3 and
    // 1 returns index 2.
    auto at = std::upper_bound(keys_.begin(), keys_.end(), key.time, [](float x, const Keyframe& k) { return x < k.time; });
    auto inserted = keys_.insert(at, key);  // may move the keys: take begin() after
    return static_cast<int>(inserted - keys_.begin());
}

void AnimationCurve::RemoveKey(int index) {
    if (index >= 0 && index < length()) keys_.erase(keys_.begin() + index);
}

AnimationCurve ValueTraits<AnimationCurve>::Read(const Json& j, const ValueContext&) {
    // Points at the array itself or, for an object, at its "keys" member, so one loop reads both
    // forms.
    const Json* keys = &j;
    bool explicitMode = false;
    AnimationCurve::Interpolation mode = AnimationCurve::Interpolation::Linear;
    if (j.is_object()) {
        for (const auto& [key, value] : j.items()) {
            if (key == "keys") continue;
            if (key != "mode") throw ValueError("unknown curve field '" + key + "' (expected \"mode\" and \"keys\")");
            std::string m = value.is_string() ? value.get<std::string>() : "";
            if (m == "linear") mode = AnimationCurve::Interpolation::Linear;
            else if (m == "hermite") mode = AnimationCurve::Interpolation::Hermite;
            else throw ValueError("curve mode must be \"linear\" or \"hermite\", got " + JsonKind(value));
            explicitMode = true;
        }
        if (!j.contains("keys")) throw ValueError("a curve object needs \"keys\"");
        keys = &j["keys"];
    }
    if (!keys->is_array()) throw ValueError("expected a curve (array of keys), got " + JsonKind(*keys));
    std::vector<Keyframe> out;
    bool hasTangents = false;
    for (size_t i = 0; i < keys->size(); ++i) {
        try {
            out.push_back(ReadKey((*keys)[i], hasTangents));
        } catch (const ValueError& e) {
            throw ValueError("key " + std::to_string(i) + ": " + e.what());
        }
    }
    // Tangents imply Hermite only if no mode was given; with an explicit "linear" they are read,
    // but Evaluate does not use them.
    if (!explicitMode && hasTangents) mode = AnimationCurve::Interpolation::Hermite;
    return AnimationCurve(std::move(out), mode);
}

Json ValueTraits<AnimationCurve>::Write(const AnimationCurve& c) {
    Json keys = Json::array();
    const bool hermite = c.interpolation == AnimationCurve::Interpolation::Hermite;
    for (const Keyframe& k : c.keys()) {
        if (hermite) keys.push_back(Json::array({k.time, k.value, k.inTangent, k.outTangent}));
        else keys.push_back(Json::array({k.time, k.value}));
    }
    // A linear curve is saved as a bare array, which Read takes as linear again because its keys
    // carry no tangents.
    if (!hermite) return keys;
    return Json{{"mode", "hermite"}, {"keys", keys}};
}

}  // namespace rifle
