/*
 * Keeps a list of typed parameters and a current state name, and turns a state change into clip
 * playback. The setters go through Writable, which finds or declares the parameter, and report
 * real changes to Changed, which records them in a fixed ring that RecentChanges reads back. Play
 * matches the state name to a clip and hands it to the clip player, which Update moves on. Loading
 * parameters from JSON replaces the list and empties the ring, because ring entries refer to
 * parameters by position.
 */
#include "platform/anim/Animator.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace rifle {

RIFLEMAN_COMPONENT(Animator);

const char* AnimatorParameter::TypeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Bool: return "bool";
        case AnimatorParameterType::Trigger: return "trigger";
        case AnimatorParameterType::Int: return "int";
        case AnimatorParameterType::Float: return "float";
    }
    return "?";
}

// Writes just the member that matches the type. A trigger comes out as true or false, for set or
// not, and not as the word "trigger".
Json AnimatorParameter::ValueJson() const {
    switch (type) {
        case AnimatorParameterType::Bool:
        case AnimatorParameterType::Trigger: return boolValue;
        case AnimatorParameterType::Int: return intValue;
        case AnimatorParameterType::Float: return floatValue;
    }
    return nullptr;
}

void Animator::Describe(TypeInfo<Animator>& t) {
    // The parameters go through a getter and setter pair, so a load is checked by
    // SetParametersJson and resets the change count.
    t.property("parameters", &Animator::parametersJson, &Animator::SetParametersJson)
        .field("clips", &Animator::clips)
        .field("defaultState", &Animator::defaultState)
        .field("speed", &Animator::speed)
        .operation("SetBool", &Animator::SetBool)
        .operation("GetBool", &Animator::GetBool)
        .operation("SetTrigger", &Animator::SetTrigger)
        .operation("ResetTrigger", &Animator::ResetTrigger)
        .operation("SetInteger", &Animator::SetInteger)
        .operation("GetInteger", &Animator::GetInteger)
        .operation("SetFloat", &Animator::SetFloat)
        .operation("GetFloat", &Animator::GetFloat)
        .operation("Play", &Animator::Play)
        .operation("IsInState", &Animator::IsInState);
}

AnimatorParameter* Animator::Find(std::string_view name) {
    for (AnimatorParameter& p : parameters_)
        if (p.name == name) return &p;
    return nullptr;
}

const AnimatorParameter* Animator::Find(std::string_view name) const {
    for (const AnimatorParameter& p : parameters_)
        if (p.name == name) return &p;
    return nullptr;
}

// A type mismatch gives null and leaves the parameter as it was, so callers must test the result.
// The pointer goes into the parameter vector, whose elements may move when another one is
// declared: use it at once and don't store it.
AnimatorParameter* Animator::Writable(const std::string& name, AnimatorParameterType type, bool& created) {
    created = false;
    if (AnimatorParameter* p = Find(name)) {
        if (p->type == type) return p;
        Log::Error("Animator on " + ObjectPath(gameObject()) + ": parameter '" + name + "' is a " +
                   AnimatorParameter::TypeName(p->type) + ", not a " + AnimatorParameter::TypeName(type));
        return nullptr;
    }
    AnimatorParameter p;
    p.name = name;
    p.type = type;
    parameters_.push_back(std::move(p));
    created = true;
    return &parameters_.back();
}

// `p` must be an element of parameters_, since its index comes from pointer subtraction. The slot
// is the running count modulo the ring size: with 64 slots, a count of 70 lands in slot 6 and
// overwrites the change recorded at count 6.
void Animator::Changed(const AnimatorParameter& p, float value) {
    recent_[static_cast<std::size_t>(changeCount_ % static_cast<long long>(kKeptChanges))] =
        Change{static_cast<int>(&p - parameters_.data()), value, Time::frameCount};
    ++changeCount_;
}

std::vector<Animator::Change> Animator::RecentChanges() const {
    std::vector<Change> out;
    // Goes from the oldest kept change to the newest. After 70 changes n is 64 and i runs from 6
    // to 69; after 3 changes it runs from 0 to 2.
    const long long n = std::min<long long>(changeCount_, static_cast<long long>(kKeptChanges));
    for (long long i = changeCount_ - n; i < changeCount_; ++i)
        out.push_back(recent_[static_cast<std::size_t>(i % static_cast<long long>(kKeptChanges))]);
    return out;
}

void Animator::SetBool(const std::string& name, bool value) {
    bool created = false;
    AnimatorParameter* p = Writable(name, AnimatorParameterType::Bool, created);
    // A parameter declared by this call counts as changed even if the value equals its default:
    // SetBool("Walk", false) on an unknown name is recorded once, a repeat is not.
    if (!p || (!created && p->boolValue == value)) return;
    p->boolValue = value;
    ++p->changes;
    Changed(*p, value ? 1.0f : 0.0f);
}

bool Animator::GetBool(const std::string& name) const {
    const AnimatorParameter* p = Find(name);
    return p && (p->type == AnimatorParameterType::Bool || p->type == AnimatorParameterType::Trigger) && p->boolValue;
}

void Animator::SetTrigger(const std::string& name) {
    bool created = false;
    AnimatorParameter* p = Writable(name, AnimatorParameterType::Trigger, created);
    // `created` needs no test here, because a new trigger starts unset and so passes. Setting it
    // again before a reset is not counted.
    if (!p || p->boolValue) return;
    p->boolValue = true;
    ++p->changes;
    Changed(*p, 1.0f);
}

void Animator::ResetTrigger(const std::string& name) {
    bool created = false;
    AnimatorParameter* p = Writable(name, AnimatorParameterType::Trigger, created);
    // Resetting an unknown trigger declares it but records no change, as it is already unset.
    if (!p || !p->boolValue) return;
    p->boolValue = false;
    ++p->changes;
    Changed(*p, 0.0f);
}

void Animator::SetInteger(const std::string& name, int value) {
    bool created = false;
    AnimatorParameter* p = Writable(name, AnimatorParameterType::Int, created);
    if (!p || (!created && p->intValue == value)) return;
    p->intValue = value;
    ++p->changes;
    // The record holds a float, so an integer beyond 2^24 may be rounded there; intValue stays
    // exact.
    Changed(*p, static_cast<float>(value));
}

int Animator::GetInteger(const std::string& name) const {
    const AnimatorParameter* p = Find(name);
    return p && p->type == AnimatorParameterType::Int ? p->intValue : 0;
}

void Animator::SetFloat(const std::string& name, float value) {
    bool created = false;
    AnimatorParameter* p = Writable(name, AnimatorParameterType::Float, created);
    if (!p || (!created && p->floatValue == value)) return;
    p->floatValue = value;
    ++p->changes;
    Changed(*p, value);
}

float Animator::GetFloat(const std::string& name) const {
    const AnimatorParameter* p = Find(name);
    if (!p) return 0;
    if (p->type == AnimatorParameterType::Float) return p->floatValue;
    if (p->type == AnimatorParameterType::Int) return static_cast<float>(p->intValue);
    return 0;
}

// The first clip with a matching name wins, and empty entries are skipped. With no match the state
// still changes and the previous clip stops where it is. Playing the current state again restarts
// its clip.
void Animator::Play(const std::string& state) {
    state_ = state;
    for (const AnimationClipRef& c : clips)
        if (c && c->name == state) {
            player_.Play(c, gameObject());
            return;
        }
    player_.Stop();
}

Json Animator::parametersJson() const {
    Json out = Json::object();
    for (const AnimatorParameter& p : parameters_)
        out[p.name] = Json{{"type", AnimatorParameter::TypeName(p.type)}, {"value", p.ValueJson()}};
    return out;
}

void Animator::SetParametersJson(Json j) {
    if (!j.is_object()) throw ValueError("expected parameters {\"name\": value, ...}, got " + JsonKind(j));
    // Built aside and moved in at the end, so an error in one entry leaves the old parameters and
    // their changes untouched.
    std::vector<AnimatorParameter> declared;
    for (const auto& [name, v] : j.items()) {
        AnimatorParameter p;
        p.name = name;
        Json value = v;
        std::string type;
        if (v.is_object()) {
            if (!v.contains("type") || !v["type"].is_string()) throw ValueError("parameter " + name + ": needs a \"type\"");
            for (const auto& [key, _] : v.items())
                if (key != "type" && key != "value") throw ValueError("parameter " + name + ": unknown key '" + key + "'");
            type = v["type"].get<std::string>();
            // A missing value becomes null, which is read below as false or 0.
            value = v.value("value", Json());
        } else if (v.is_boolean()) {
            type = "bool";
        } else if (v.is_string() && v.get<std::string>() == "trigger") {
            type = "trigger";
            value = false;
        } else if (v.is_number_integer()) {
            // 5 makes an int and 5.0 a float. The choice matters later, since SetFloat is refused
            // on an int.
            type = "int";
        } else if (v.is_number_float()) {
            type = "float";
        } else {
            throw ValueError("parameter " + name + ": expected true/false, \"trigger\", a number or {\"type\", \"value\"}, got " +
                             JsonKind(v));
        }
        const GlobalValueContext& ctx = GlobalValueContext::Get();
        try {
            if (type == "bool" || type == "trigger") {
                p.type = type == "bool" ? AnimatorParameterType::Bool : AnimatorParameterType::Trigger;
                p.boolValue = value.is_null() ? false : ValueTraits<bool>::Read(value, ctx);
            } else if (type == "int") {
                p.type = AnimatorParameterType::Int;
                p.intValue = value.is_null() ? 0 : ValueTraits<int>::Read(value, ctx);
            } else if (type == "float") {
                p.type = AnimatorParameterType::Float;
                p.floatValue = value.is_null() ? 0.0f : ValueTraits<float>::Read(value, ctx);
            } else {
                throw ValueError("unknown type '" + type + "' (bool, trigger, int, float)");
            }
        } catch (const ValueError& e) {
            // Adds the parameter's name to errors from the value readers, which are not given it.
            throw ValueError("parameter " + name + ": " + e.what());
        }
        declared.push_back(std::move(p));
    }
    parameters_ = std::move(declared);
    changeCount_ = 0;  // the kept changes point into the old list
}

void Animator::OnEnable() {
    // Without a default state, enabling leaves the current state and playback as they were.
    if (!defaultState.empty()) Play(defaultState);
}

// A speed of zero or below halts the clip, as the player ignores steps that are not positive.
void Animator::Update() { player_.Advance(Time::deltaTime * speed); }

}  // namespace rifle
