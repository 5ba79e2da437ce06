#pragma once
// Named parameters the game sets and the driver reads (bools, triggers,
// ints, floats), a current state name, and an optional clip per state: Play
// ("Fire") makes "Fire" the state and plays the clip of that name, if the
// animator has one, on scaled time × speed.
//
// States chosen by parameters: "states" lists them in priority order, each
// with its clip and the parameters that pick it ("when": all must hold; a
// bool or trigger that is set, an int or float above 0; "!Name" negates).
// Each frame the first state whose conditions hold plays; with none, the
// default state. A state picked by a trigger consumes it and, when its clip
// does not loop, plays to its end unless a state listed before it is picked.
// Changing state cross-fades from the old pose over the new state's "fade"
// (else the animator's `fade`) seconds. States with "layer": 1 make the
// upper-body layer: its pose covers the joints under `upperBodyRoot`, faded
// in while one of its states holds and out when none does, so a walking
// soldier can aim and fire. Root motion stays off: clips pose the joints,
// and whatever moves the character (its navigation agent) moves the body.
//
//   "states": [{"name": "Dead", "clip": "models/rifleman.glb#DeathBack", "when": "Dead", "loop": false},
//              {"name": "Walk", "clip": "models/rifleman.glb#Walk", "when": "Walk", "fade": 0.2},
//              {"name": "Idle", "clip": "models/rifleman.glb#Idle"},
//              {"name": "Aim", "clip": "models/rifleman.glb#Aim", "when": "Aim", "layer": 1}],
//   "upperBodyRoot": "Spine", "defaultState": "Idle"
//
// Scene files declare parameters with their starting values:
//   "parameters": {"Walk": false, "Fire": "trigger", "Ammo": 5, "Speed": 0.0,
//                  "Aim": {"type": "float", "value": 0}}
// (a whole number is an int, a number with a point a float). Setting a
// parameter that was never declared declares it. Each change counts and the
// most recent ones are kept, for tests and the driver.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

namespace rifle {

enum class AnimatorParameterType { Bool, Trigger, Int, Float };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    bool boolValue = false;  // bools and triggers
    int intValue = 0;
    float floatValue = 0;
    int changes = 0;

    static const char* TypeName(AnimatorParameterType t);  // "bool", "trigger", "int", "float"
    Json ValueJson() const;
};

struct AnimatorState {
    std::string name;
    AnimationClipRef clip;
    std::vector<std::string> when;
    int layer = 0;      // 0 the whole body, 1 the upper body
    float fade = -1;    // seconds to fade into this state; below 0: the animator's
};

class Animator : public Component {
public:
    static constexpr std::size_t kKeptChanges = 64;

    struct Change {
        int parameter = -1;  // index into parameters()
        float value = 0;     // bools and triggers as 0 or 1
        long long frame = 0;
    };

    std::vector<AnimationClipRef> clips;  // one per state that animates
    std::string defaultState;             // played each time the animator is enabled
    float speed = 1.0f;
    float fade = 0.2f;                    // default cross-fade, seconds
    std::string upperBodyRoot;            // the joint whose subtree the upper-body layer poses

    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;  // triggers read as set or not
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;  // ints read as floats
    bool HasParameter(const std::string& name) const { return Find(name) != nullptr; }
    const AnimatorParameter* parameter(std::string_view name) const { return Find(name); }
    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }

    // Makes `state` current and plays its clip when there is one.
    void Play(const std::string& state);
    const std::string& currentState() const { return state_; }
    bool IsInState(const std::string& state) const { return state_ == state; }
    const ClipPlayer& player() const { return player_; }
    // The upper-body layer's state ("" when none) and weight (0 to 1), and
    // the weight of the pose the base layer is fading from (0 when none).
    const std::string& upperBodyState() const { return upperState_ < 0 ? kNone : states_[static_cast<size_t>(upperState_)].name; }
    float upperBodyWeight() const { return upperWeight_; }
    float fadingWeight() const;
    const std::vector<AnimatorState>& states() const { return states_; }

    // Changes since the parameters were declared, and the latest kKeptChanges.
    // Setting a parameter to the value it has is no change.
    long long changeCount() const { return changeCount_; }
    std::vector<Change> RecentChanges() const;

    // The "parameters" field (declarations and values, as above).
    Json parametersJson() const;
    void SetParametersJson(Json j);
    Json statesJson() const;
    void SetStatesJson(Json j);

    void OnEnable() override;
    void Update() override;

    static void Describe(TypeInfo<Animator>& t);

private:
    AnimatorParameter* Find(std::string_view name);
    const AnimatorParameter* Find(std::string_view name) const;
    // The parameter to write: declared on first use (`created`), null
    // (logged) when it exists with another type.
    AnimatorParameter* Writable(const std::string& name, AnimatorParameterType type, bool& created);
    void Changed(const AnimatorParameter& p, float value);
    bool Holds(const AnimatorState& s, bool& byTrigger) const;
    int Select(int layer, bool& byTrigger) const;
    void EnterBase(int index, bool held);
    void UpdateUpper(float dt);
    void RestoreUnderUpper();
    // The pose of `clip` at `time` blended into the bones by `weight`.
    static void Blend(const AnimationClip& clip, float time, const std::vector<Ref<GameObject>>& bones, float weight);
    static float Wrap(const AnimationClip& clip, float time);
    static inline const std::string kNone;

    std::vector<AnimatorParameter> parameters_;
    std::array<Change, kKeptChanges> recent_{};
    long long changeCount_ = 0;
    std::string state_;
    ClipPlayer player_;
    std::vector<AnimatorState> states_;
    int baseState_ = -1;
    bool held_ = false;  // the base state plays its clip to the end
    // The pose faded from.
    AnimationClipRef fromClip_;
    std::vector<Ref<GameObject>> fromBones_;
    float fromTime_ = 0, fadeClock_ = 0, fadeLength_ = 0;
    // The upper-body layer.
    int upperState_ = -1;
    AnimationClipRef upperClip_;  // kept while it fades out
    std::vector<Ref<GameObject>> upperBones_;
    float upperTime_ = 0, upperWeight_ = 0;
    bool upperHeld_ = false;  // a triggered one-shot plays to its end
    struct Pose {
        Vec3 position{0, 0, 0};
        Quat rotation = QuatIdentity();
        Vec3 scale{1, 1, 1};
    };
    std::vector<Pose> upperRest_;  // the layer's joints as they stood before it
    std::vector<bool> upperFree_;  // joints the base clip does not pose
};

}  // namespace rifle
