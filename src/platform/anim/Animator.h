#pragma once
// Named parameters the game sets and the driver reads (bools, triggers,
// ints, floats), a current state name, and an optional clip per state: Play
// ("Fire") makes "Fire" the state and plays the clip of that name, if the
// animator has one, on scaled time × speed. There is no state machine: the
// game says which state to play.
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

    // Changes since the parameters were declared, and the latest kKeptChanges.
    // Setting a parameter to the value it has is no change.
    long long changeCount() const { return changeCount_; }
    std::vector<Change> RecentChanges() const;

    // The "parameters" field (declarations and values, as above).
    Json parametersJson() const;
    void SetParametersJson(Json j);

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

    std::vector<AnimatorParameter> parameters_;
    std::array<Change, kKeptChanges> recent_{};
    long long changeCount_ = 0;
    std::string state_;
    ClipPlayer player_;
};

}  // namespace rifle
