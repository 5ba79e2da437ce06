/*
 * Converts animation clips between JSON and memory, checking the input strictly. Reading gathers
 * events and tracks first while remembering the latest time seen, and only then settles the length
 * and checks the events against it. Parsing stops at the first bad part by throwing ValueError. A
 * clip field may also hold an asset path, which is resolved through Assets and written back as a
 * path.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/JsonAsset.h"

namespace rifle {
namespace {

struct PropertyNameEntry {
    TrackProperty property = TrackProperty::LocalPositionX;
    const char* name = "";
};

// Serves the name lookup in both directions; a property without an entry would print as "?" and
// could not be read back.
constexpr PropertyNameEntry kPropertyNames[] = {
    {TrackProperty::LocalPositionX, "localPosition.x"}, {TrackProperty::LocalPositionY, "localPosition.y"},
    {TrackProperty::LocalPositionZ, "localPosition.z"}, {TrackProperty::LocalScaleX, "localScale.x"},
    {TrackProperty::LocalScaleY, "localScale.y"},       {TrackProperty::LocalScaleZ, "localScale.z"},
    {TrackProperty::LocalScale, "localScale"},          {TrackProperty::Active, "active"},
};

float Seconds(const Json& j, const std::string& what) {
    if (!j.is_number()) throw ValueError(what + ": expected a number, got " + JsonKind(j));
    const double d = j.get<double>();
    // Non-finite and huge values become -1, so the single check below rejects them together with
    // real negatives. The bound also keeps the cast within the range of float, which ends near
    // 3.4e38.
    const float v = std::isfinite(d) && std::fabs(d) <= 1e30 ? static_cast<float>(d) : -1.0f;
    if (v < 0) throw ValueError(what + " must be a finite number of seconds, not below 0");
    return v;
}

}  // namespace

const char* AnimationTrack::PropertyName(TrackProperty p) {
    for (const auto& e : kPropertyNames)
        if (e.property == p) return e.name;
    return "?";
}

// On an unknown name, out keeps its old value, so the caller must test the result.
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
    OnlyKeys(j, {"name", "length", "loop", "events", "tracks"}, "clip");
    auto clip = std::make_shared<AnimationClip>();
    const GlobalValueContext& ctx = GlobalValueContext::Get();
    if (j.contains("name")) clip->name = ValueTraits<std::string>::Read(j["name"], ctx);
    if (j.contains("loop")) clip->loop = ValueTraits<bool>::Read(j["loop"], ctx);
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
            // An explicit null arg means the same as leaving it out.
            if (e.contains("arg")) ev.arg = e["arg"];
            lastTime = std::max(lastTime, ev.time);
            clip->events.push_back(std::move(ev));
        }
        // The sort is stable, so events sharing a time keep the order in which they were written.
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
            // A property that is not a string becomes an empty name, which matches no entry and so
            // ends in the same error as an unknown one.
            std::string prop = t["property"].is_string() ? t["property"].get<std::string>() : "";
            if (!AnimationTrack::PropertyFromName(prop, track.property))
                throw ValueError(where + ": unknown property " + t["property"].dump() +
                                 " (localPosition.x/y/z, localScale.x/y/z, localScale, active)");
            try {
                track.curve = ValueTraits<AnimationCurve>::Read(t["curve"], ctx);
            } catch (const ValueError& e) {
                // Rethrown with the track's index, which the curve reader does not know.
                throw ValueError(where + " curve: " + e.what());
            }
            lastTime = std::max(lastTime, track.curve.endTime());
            clip->tracks.push_back(std::move(track));
        }
    }
    // With the last event at 0.5 and the last key at 0.9, a missing length becomes 0.9. A given
    // length is kept even if a track runs longer.
    clip->length = j.contains("length") ? Seconds(j["length"], "length") : lastTime;
    // This has to wait until the length is settled. It can fail only for an explicit length, since
    // the default is at least as late as the last event. An event exactly at the end is accepted.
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
        // Left out when null, which FromJson reads back as no argument.
        if (!e.arg.is_null()) ej["arg"] = e.arg;
        evs.push_back(ej);
    }
    Json trs = Json::array();
    for (const AnimationTrack& t : tracks)
        trs.push_back(Json{{"path", t.path}, {"property", AnimationTrack::PropertyName(t.property)},
                           {"curve", ValueTraits<AnimationCurve>::Write(t.curve)}});
    // The length is written even if it was derived, so reading it back does not depend on the
    // events or curves.
    return Json{{"name", name}, {"length", length}, {"loop", loop}, {"events", evs}, {"tracks", trs}};
}

std::shared_ptr<AnimationClip> AnimationClip::LoadAsset(const std::string& fullPath, std::string& error) {
    return LoadJsonAsset<AnimationClip>(fullPath, error);
}

std::shared_ptr<AnimationClip> ValueTraits<std::shared_ptr<AnimationClip>>::Read(const Json& j, const ValueContext&) {
    // Null stands for an empty slot, so users of a clip list must check each entry, as Animation
    // does.
    if (j.is_null()) return nullptr;
    if (j.is_string()) return Assets::Get<AnimationClip>(j.get<std::string>());
    return AnimationClip::FromJson(j);
}

Json ValueTraits<std::shared_ptr<AnimationClip>>::Write(const std::shared_ptr<AnimationClip>& c) {
    if (!c) return nullptr;
    // A clip with a path is saved as that path alone, without its current contents; only a clip
    // without one is written inline.
    if (!c->path.empty()) return c->path;
    return c->ToJson();
}

}  // namespace rifle
