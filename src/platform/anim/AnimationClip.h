#pragma once
// A short animation: a length, whether it loops, events that call an
// operation by name when the playhead passes them, and float tracks that
// drive an object's local position, scale or active flag. Written inline in
// a scene file or kept as a JSON asset ("anim/splash.json"):
//
//   {"name": "Pop", "length": 1, "loop": false,
//    "events": [{"time": 0.5, "operation": "ShowScore", "arg": 10}],
//    "tracks": [{"path": "Icon", "property": "localScale", "curve": [[0, 0], [0.3, 1.2], [0.5, 1]]},
//               {"path": "", "property": "active", "curve": [[0, 1], [0.9, 0]]}]}
//
// "length" defaults to the last event or key; "path" is "" for the animated
// object itself or a child path under it.
//
// Bone tracks pose the joints of a skeleton (read from a glTF file's
// animations, "models/rifleman.glb#Walk", or written as
//   "bones": [{"bone": "Head", "step": false,
//              "rotation": [[0, 0, 0, 0, 1], [1, 0, 0.38, 0, 0.92]],
//              "position": [[0, 0, 1.6, 0]], "scale": [[0, 1, 1, 1]]}]
// with keys [time, x, y, z(, w)]). A bone is found by its object's name
// anywhere under the animated object. Positions and scales interpolate
// linearly, rotations (quaternions) by slerp, or all hold with "step".

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationCurve.h"
#include "platform/engine/Math.h"
#include "platform/engine/Value.h"

namespace rifle {

struct AnimationEvent {
    float time = 0;
    std::string operation;
    Json arg = nullptr;  // null: the operation takes no argument
};

enum class TrackProperty {
    LocalPositionX, LocalPositionY, LocalPositionZ,
    LocalScaleX, LocalScaleY, LocalScaleZ,
    LocalScale,  // all three axes
    Active,      // on at 0.5 and above
};

struct AnimationTrack {
    std::string path;
    TrackProperty property = TrackProperty::LocalPositionX;
    AnimationCurve curve;

    static const char* PropertyName(TrackProperty p);
    static bool PropertyFromName(const std::string& name, TrackProperty& out);
};

struct BoneTrack {
    std::string bone;
    bool step = false;
    std::vector<float> positionTimes, rotationTimes, scaleTimes;  // ascending
    std::vector<Vec3> positions;
    std::vector<Quat> rotations;
    std::vector<Vec3> scales;
    // Writes the parts this track has at `time` (clamped to its keys).
    void Sample(float time, Vec3& position, Quat& rotation, Vec3& scale) const;
    float endTime() const;
};

class AnimationClip : public Asset {
public:
    std::string name;
    float length = 0;
    bool loop = false;
    std::vector<AnimationEvent> events;  // sorted by time
    std::vector<AnimationTrack> tracks;
    std::vector<BoneTrack> bones;

    // Parses the JSON form; throws ValueError naming the bad part.
    static std::shared_ptr<AnimationClip> FromJson(const Json& j);
    Json ToJson() const;

    static std::shared_ptr<AnimationClip> LoadAsset(const std::string& fullPath, std::string& error);

    // Where "file#Clip" paths are read (the glTF reader sets it): the clip,
    // or a ValueError naming what is wrong.
    using ModelClipLoader = std::shared_ptr<AnimationClip> (*)(const std::string& file, const std::string& name);
    static void SetModelClipLoader(ModelClipLoader loader);
};

using AnimationClipRef = std::shared_ptr<AnimationClip>;

// A clip field takes an asset path or the clip written inline.
template <>
struct ValueTraits<std::shared_ptr<AnimationClip>> {
    static std::shared_ptr<AnimationClip> Read(const Json& j, const ValueContext& ctx);
    static Json Write(const std::shared_ptr<AnimationClip>& c);
    static std::string Name() { return "AnimationClip"; }
};

}  // namespace rifle
