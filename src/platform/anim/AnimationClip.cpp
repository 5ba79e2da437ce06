/*
 * Turns JSON into checked animation clips, writes clips back, and samples the keys of bone tracks.
 * FromJson is where the rules are set: it throws a ValueError naming the faulty entry, sorts the
 * events and works out a length when none is given. Its helper ReadKeys guarantees key times in
 * order and rotations scaled to unit length, and BoneTrack::Sample relies on both through KeyAt.
 * The ValueTraits reader at the end chooses between no clip, a clip inside a model, an asset path
 * and an object written in place.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "platform/engine/JsonAsset.h"

namespace rifle {
namespace {

struct PropertyNameEntry {
    TrackProperty property = TrackProperty::LocalPositionX;
    const char* name = "";
};

// Searched in both directions, by property when writing and by name when reading. The names are
// part of the clip format, so changing one makes existing clips that use it fail to load.
constexpr PropertyNameEntry kPropertyNames[] = {
    {TrackProperty::LocalPositionX, "localPosition.x"}, {TrackProperty::LocalPositionY, "localPosition.y"},
    {TrackProperty::LocalPositionZ, "localPosition.z"}, {TrackProperty::LocalScaleX, "localScale.x"},
    {TrackProperty::LocalScaleY, "localScale.y"},       {TrackProperty::LocalScaleZ, "localScale.z"},
    {TrackProperty::LocalScale, "localScale"},          {TrackProperty::Active, "active"},
};

float Seconds(const Json& j, const std::string& what) {
    if (!j.is_number()) throw ValueError(what + ": expected a number, got " + JsonKind(j));
    const double d = j.get<double>();
    // The limit is tested on the double, before narrowing, because converting a value beyond a
    // float's range is undefined. NaN, infinity and anything past 1e30 become -1, so the single
    // test below rejects them along with negative times.
    const float v = std::isfinite(d) && std::fabs(d) <= 1e30 ? static_cast<float>(d) : -1.0f;
    if (v < 0) throw ValueError(what + " must be a finite number of seconds, not below 0");
    return v;
}

// Null until SetModelClipLoader is called; reading a clip reference with a '#' before then throws.
AnimationClip::ModelClipLoader gModelClipLoader = nullptr;

// Index of the key at or before `time` and the share of the way to the next.
size_t KeyAt(const std::vector<float>& times, float time, float& share) {
    share = 0;
    // Times outside the keys hold the nearest end: the first key up to its time, the last key from
    // its time on, both with a share of 0. An empty list also gives 0, so callers check for keys
    // first.
    if (times.size() < 2 || time <= times.front()) return 0;
    if (time >= times.back()) return times.size() - 1;
    // Finds the first key strictly later than the time. With keys at 0, 1 and 3 and a time of 2,
    // hi is 2, lo is 1 and the share is (2 - 1) / (3 - 1) = 0.5. When two keys have the same time,
    // the later one in the list wins, which makes a clean jump.
    const size_t hi = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin());
    const size_t lo = hi - 1;
    const float span = times[hi] - times[lo];
    share = span > 0 ? (time - times[lo]) / span : 0;
    return lo;
}

// Keys [[t, x, y, z(, w)], ...] of a bone track.
template <class V>
void ReadKeys(const Json& j, const std::string& where, int width, std::vector<float>& times, std::vector<V>& values) {
    if (!j.is_array() || j.empty()) throw ValueError(where + ": expected keys [[time, values...], ...]");
    for (const Json& k : j) {
        if (!k.is_array() || static_cast<int>(k.size()) != width + 1)
            throw ValueError(where + ": each key is [time, " + std::to_string(width) + " numbers]");
        // Room for the time and the four numbers of a rotation, the widest key.
        float f[5] = {0, 0, 0, 0, 0};
        for (int i = 0; i <= width; ++i) {
            if (!k[static_cast<size_t>(i)].is_number()) throw ValueError(where + ": a key holds a " + JsonKind(k[static_cast<size_t>(i)]));
            const double d = k[static_cast<size_t>(i)].get<double>();
            if (!std::isfinite(d) || std::fabs(d) > 1e30) throw ValueError(where + ": a key's number is not finite");
            f[i] = static_cast<float>(d);
        }
        // KeyAt searches by halves and needs times in order. Equal neighbours are allowed and give
        // a jump; a key earlier than the one before it is refused.
        if (f[0] < 0 || (!times.empty() && f[0] < times.back())) throw ValueError(where + ": key times must rise from 0");
        times.push_back(f[0]);
        if constexpr (std::is_same_v<V, Quat>) {
            // The file lists x, y, z, w but the constructor takes w first, so f[4] leads. The key
            // [0, 0, 0, 0, 2] has length 2 and is stored as w = 1, no rotation.
            Quat q(f[4], f[1], f[2], f[3]);
            const float len = glm::length(q);
            // Scaling to unit length divides by this, so a rotation of nearly zero length is
            // refused.
            if (!(len > 1e-6f)) throw ValueError(where + ": a rotation key has no length");
            values.push_back(q / len);
        } else {
            values.push_back(V(f[1], f[2], f[3]));
        }
    }
}

}  // namespace

// A channel without keys leaves its argument as the caller passed it, so the caller should fill in
// the rest pose or current values first.
void BoneTrack::Sample(float time, Vec3& position, Quat& rotation, Vec3& scale) const {
    float k = 0;
    if (!positions.empty()) {
        const size_t i = KeyAt(positionTimes, time, k);
        // The last key has no successor to blend with, so it is used as it is, as is each key of a
        // step track. With x = 0 at time 1 and x = 10 at time 3, time 2 gives 5, or 0 when
        // stepping.
        position = step || i + 1 >= positions.size() ? positions[i] : glm::mix(positions[i], positions[i + 1], k);
    }
    if (!rotations.empty()) {
        const size_t i = KeyAt(rotationTimes, time, k);
        // Slerp and not mix, so the blend between two unit rotations stays a unit rotation and
        // turns at an even rate.
        rotation = step || i + 1 >= rotations.size() ? rotations[i] : glm::slerp(rotations[i], rotations[i + 1], k);
    }
    if (!scales.empty()) {
        const size_t i = KeyAt(scaleTimes, time, k);
        scale = step || i + 1 >= scales.size() ? scales[i] : glm::mix(scales[i], scales[i + 1], k);
    }
}

// The latest key of the three channels, or 0 without keys. The back of each list is its latest
// time because ReadKeys keeps them in order.
float BoneTrack::endTime() const {
    float t = 0;
    if (!positionTimes.empty()) t = std::max(t, positionTimes.back());
    if (!rotationTimes.empty()) t = std::max(t, rotationTimes.back());
    if (!scaleTimes.empty()) t = std::max(t, scaleTimes.back());
    return t;
}

void AnimationClip::SetModelClipLoader(ModelClipLoader loader) { gModelClipLoader = loader; }

const char* AnimationTrack::PropertyName(TrackProperty p) {
    // A property missing from the table yields "?", which PropertyFromName does not accept back.
    for (const auto& e : kPropertyNames)
        if (e.property == p) return e.name;
    return "?";
}

// On an unknown name the output is left untouched.
bool AnimationTrack::PropertyFromName(const std::string& name, TrackProperty& out) {
    for (const auto& e : kPropertyNames)
        if (name == e.name) {
            out = e.property;
            return true;
        }
    return false;
}

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const Json& j) {
    if (!j.is_object()) throw ValueError("expected an animation clip object or asset path, got " + JsonKind(j));
    OnlyKeys(j, {"name", "length", "loop", "events", "tracks", "bones"}, "clip");
    auto clip = std::make_shared<AnimationClip>();
    const GlobalValueContext& ctx = GlobalValueContext::Get();
    if (j.contains("name")) clip->name = ValueTraits<std::string>::Read(j["name"], ctx);
    if (j.contains("loop")) clip->loop = ValueTraits<bool>::Read(j["loop"], ctx);
    // The latest event, curve end or bone key seen so far; it becomes the length when the clip
    // gives none.
    float lastTime = 0;
    if (j.contains("events")) {
        const Json& evs = j["events"];
        if (!evs.is_array()) throw ValueError("events: expected an array, got " + JsonKind(evs));
        for (size_t i = 0; i < evs.size(); ++i) {
            const std::string where = "event " + std::to_string(i);
            const Json& e = evs[i];
            if (!e.is_object()) throw ValueError(where + ": expected {\"time\", \"operation\"}, got " + JsonKind(e));
            OnlyKeys(e, {"time", "operation", "arg"}, where);
            if (!e.contains("time") || !e.contains("operation")) throw ValueError(where + ": needs \"time\" and \"operation\"");
            AnimationEvent ev;
            ev.time = Seconds(e["time"], where + " time");
            if (!e["operation"].is_string() || e["operation"].get<std::string>().empty())
                throw ValueError(where + ": \"operation\" must name an operation");
            ev.operation = e["operation"].get<std::string>();
            if (e.contains("arg")) ev.arg = e["arg"];
            lastTime = std::max(lastTime, ev.time);
            clip->events.push_back(std::move(ev));
        }
        // Stable, so events at the same time keep the order they have in the file.
        std::stable_sort(clip->events.begin(), clip->events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }
    if (j.contains("tracks")) {
        const Json& trs = j["tracks"];
        if (!trs.is_array()) throw ValueError("tracks: expected an array, got " + JsonKind(trs));
        for (size_t i = 0; i < trs.size(); ++i) {
            const std::string where = "track " + std::to_string(i);
            const Json& t = trs[i];
            if (!t.is_object()) throw ValueError(where + ": expected {\"property\", \"curve\"}, got " + JsonKind(t));
            OnlyKeys(t, {"path", "property", "curve"}, where);
            if (!t.contains("property") || !t.contains("curve")) throw ValueError(where + ": needs \"property\" and \"curve\"");
            AnimationTrack track;
            if (t.contains("path")) track.path = ValueTraits<std::string>::Read(t["path"], ctx);
            // A property that is not a text takes the same route to the unknown-property error
            // below, which prints the value as it was written.
            std::string prop = t["property"].is_string() ? t["property"].get<std::string>() : "";
            if (!AnimationTrack::PropertyFromName(prop, track.property))
                throw ValueError(where + ": unknown property " + t["property"].dump() +
                                 " (localPosition.x/y/z, localScale.x/y/z, localScale, active)");
            try {
                track.curve = ValueTraits<AnimationCurve>::Read(t["curve"], ctx);
            } catch (const ValueError& e) {
                // Thrown again with the track's number in front, since the curve reader does not
                // know which track it is reading.
                throw ValueError(where + " curve: " + e.what());
            }
            lastTime = std::max(lastTime, track.curve.endTime());
            clip->tracks.push_back(std::move(track));
        }
    }
    if (j.contains("bones")) {
        const Json& bs = j["bones"];
        if (!bs.is_array()) throw ValueError("bones: expected an array, got " + JsonKind(bs));
        for (size_t i = 0; i < bs.size(); ++i) {
            const std::string where = "bone track " + std::to_string(i);
            const Json& b = bs[i];
            if (!b.is_object() || !b.contains("bone") || !b["bone"].is_string())
                throw ValueError(where + ": expected {\"bone\", \"rotation\"...}");
            OnlyKeys(b, {"bone", "step", "position", "rotation", "scale"}, where);
            BoneTrack t;
            t.bone = b["bone"].get<std::string>();
            if (b.contains("step")) t.step = ValueTraits<bool>::Read(b["step"], ctx);
            if (b.contains("position")) ReadKeys(b["position"], where + " position", 3, t.positionTimes, t.positions);
            if (b.contains("rotation")) ReadKeys(b["rotation"], where + " rotation", 4, t.rotationTimes, t.rotations);
            if (b.contains("scale")) ReadKeys(b["scale"], where + " scale", 3, t.scaleTimes, t.scales);
            lastTime = std::max(lastTime, t.endTime());
            clip->bones.push_back(std::move(t));
        }
    }
    // With events up to 0.5 s and a curve ending at 2 s, a clip without a length gets 2 s. A given
    // length may cut tracks short, but not events.
    clip->length = j.contains("length") ? Seconds(j["length"], "length") : lastTime;
    // This can only fail for a given length, as a derived one already covers every event.
    for (const AnimationEvent& e : clip->events)
        if (e.time > clip->length)
            throw ValueError("event " + e.operation + " at " + Json(e.time).dump() + " s is past the clip's length " +
                             Json(clip->length).dump() + " s");
    return clip;
}

Json AnimationClip::ToJson() const {
    Json evs = Json::array();
    for (const AnimationEvent& e : events) {
        Json ej{{"time", e.time}, {"operation", e.operation}};
        // A null argument is left out, matching the optional "arg" that FromJson reads.
        if (!e.arg.is_null()) ej["arg"] = e.arg;
        evs.push_back(ej);
    }
    Json trs = Json::array();
    for (const AnimationTrack& t : tracks)
        trs.push_back(Json{{"path", t.path}, {"property", AnimationTrack::PropertyName(t.property)},
                           {"curve", ValueTraits<AnimationCurve>::Write(t.curve)}});
    return Json{{"name", name}, {"length", length}, {"loop", loop}, {"events", evs}, {"tracks", trs}};
}

std::shared_ptr<AnimationClip> AnimationClip::LoadAsset(const std::string& fullPath, std::string& error) {
    return LoadJsonAsset<AnimationClip>(fullPath, error);
}

std::shared_ptr<AnimationClip> ValueTraits<std::shared_ptr<AnimationClip>>::Read(const Json& j, const ValueContext&) {
    if (j.is_null()) return nullptr;
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        // Tested before the asset lookup, because a '#' marks a clip inside a model:
        // "hero.model#Run" asks the loader for "Run" in "hero.model". The split is at the first
        // '#', so any further one belongs to the clip's name.
        if (const size_t hash = s.find('#'); hash != std::string::npos) {
            if (!gModelClipLoader) throw ValueError(s + ": no model reader is linked");
            return gModelClipLoader(s.substr(0, hash), s.substr(hash + 1));
        }
        return Assets::Get<AnimationClip>(s);
    }
    return AnimationClip::FromJson(j);
}

Json ValueTraits<std::shared_ptr<AnimationClip>>::Write(const std::shared_ptr<AnimationClip>& c) {
    if (!c) return nullptr;
    // A clip that has a path is written as that path, which Read resolves again, instead of being
    // copied in place. Only a clip without one is written out in full.
    if (!c->path.empty()) return c->path;
    return c->ToJson();
}

}  // namespace rifle
