/*
 * Poses a character from named parameters: setters change them, Select matches them against the
 * state list, and EnterBase starts the chosen state's clip. Update drives it all once per frame in
 * a fixed order: pick the base state, advance its clip, blend the fading old pose over it, then
 * let the upper-body layer write last. Both layers share the parameters, so a trigger consumed by
 * the base layer is already gone when the upper layer selects. States are referred to by index,
 * and recorded changes by parameter index, so replacing either list also resets what points into
 * it.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/JsonAsset.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace rifle {

RIFLEMAN_COMPONENT(Animator);

// SetParametersJson compares against these same words, so a new type needs its name in both places
// for saved parameters to load again.
const char* AnimatorParameter::TypeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Bool: return "bool";
        case AnimatorParameterType::Trigger: return "trigger";
        case AnimatorParameterType::Int: return "int";
        case AnimatorParameterType::Float: return "float";
    }
    return "?";
}

// A trigger is written as its pending flag, so one that is set but not yet consumed stays set when
// the value is read back.
Json AnimatorParameter::ValueJson() const {
    switch (type) {
        case AnimatorParameterType::Bool:
        case AnimatorParameterType::Trigger: return boolValue;
        case AnimatorParameterType::Int: return intValue;
        case AnimatorParameterType::Float: return floatValue;
    }
    return nullptr;
}

// Parameters and states go through setters because replacing them needs validation and index
// resets; the fields are bound straight to their members.
void Animator::Describe(TypeInfo<Animator>& t) {
    t.property("parameters", &Animator::parametersJson, &Animator::SetParametersJson)
        .field("clips", &Animator::clips)
        .property("states", &Animator::statesJson, &Animator::SetStatesJson)
        .field("upperBodyRoot", &Animator::upperBodyRoot)
        .field("defaultState", &Animator::defaultState)
        .field("speed", &Animator::speed)
        .field("fade", &Animator::fade)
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

// The pointer aims into parameters_, so it goes stale once a parameter is added or the list is
// replaced.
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

// `created` lets a setter tell a fresh parameter from one that already holds the value:
// SetBool("Walk", false) on an unknown name counts as a change, while repeating it does not. The
// returned pointer lasts until the next parameter is added.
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

// Writes into a ring of kKeptChanges slots, the count giving the next slot: with 64 slots, the
// change made when the count is 70 lands in slot 6 over the one from count 6. `p` must be an
// element of parameters_, since its index comes from pointer subtraction.
void Animator::Changed(const AnimatorParameter& p, float value) {
    recent_[static_cast<std::size_t>(changeCount_ % static_cast<long long>(kKeptChanges))] =
        Change{static_cast<int>(&p - parameters_.data()), value, Time::frameCount};
    ++changeCount_;
}

// Returns the kept changes oldest first. After 70 changes with 64 slots, i runs from 6 to 69,
// reading slots 6 to 63 and then 0 to 5.
std::vector<Animator::Change> Animator::RecentChanges() const {
    std::vector<Change> out;
    const long long n = std::min<long long>(changeCount_, static_cast<long long>(kKeptChanges));
    for (long long i = changeCount_ - n; i < changeCount_; ++i)
        out.push_back(recent_[static_cast<std::size_t>(i % static_cast<long long>(kKeptChanges))]);
    return out;
}

void Animator::SetBool(const std::string& name, bool value) {
    bool created = false;
    AnimatorParameter* p = Writable(name, AnimatorParameterType::Bool, created);
    if (!p || (!created && p->boolValue == value)) return;
    p->boolValue = value;
    ++p->changes;
    Changed(*p, value ? 1.0f : 0.0f);
}

bool Animator::GetBool(const std::string& name) const {
    const AnimatorParameter* p = Find(name);
    return p && (p->type == AnimatorParameterType::Bool || p->type == AnimatorParameterType::Trigger) && p->boolValue;
}

// `created` needs no check here: a new trigger starts unset, so setting it is a change either way.
// Setting one that is still pending does nothing and counts nothing.
void Animator::SetTrigger(const std::string& name) {
    bool created = false;
    AnimatorParameter* p = Writable(name, AnimatorParameterType::Trigger, created);
    if (!p || p->boolValue) return;
    p->boolValue = true;
    ++p->changes;
    Changed(*p, 1.0f);
}

// Also the way Update and UpdateUpper consume triggers, so consumption shows up in the recent
// changes as a 0. On an unknown name it declares an unset trigger and records no change.
void Animator::ResetTrigger(const std::string& name) {
    bool created = false;
    AnimatorParameter* p = Writable(name, AnimatorParameterType::Trigger, created);
    if (!p || !p->boolValue) return;
    p->boolValue = false;
    ++p->changes;
    Changed(*p, 0.0f);
}

// The change record stores a float, so integers beyond 2^24 may be rounded there; intValue keeps
// the exact number.
void Animator::SetInteger(const std::string& name, int value) {
    bool created = false;
    AnimatorParameter* p = Writable(name, AnimatorParameterType::Int, created);
    if (!p || (!created && p->intValue == value)) return;
    p->intValue = value;
    ++p->changes;
    Changed(*p, static_cast<float>(value));
}

int Animator::GetInteger(const std::string& name) const {
    const AnimatorParameter* p = Find(name);
    return p && p->type == AnimatorParameterType::Int ? p->intValue : 0;
}

// The comparison is exact, with no tolerance, so a value that drifts slightly each frame records a
// change each frame and pushes older ones out of the ring.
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

// A base-layer state of this name wins over a clip of the same name; an upper-layer state is not
// considered. It is entered without being held, so the next Update moves on if the parameters
// select another state.
void Animator::Play(const std::string& state) {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].layer == 0 && states_[i].name == state) {
            EnterBase(static_cast<int>(i), false);
            return;
        }
    // No listed base state matched. The name still becomes current, even without a clip, and
    // baseState_ at -1 makes a later EnterBase start its state without a cross-fade.
    state_ = state;
    baseState_ = -1;
    for (const AnimationClipRef& c : clips)
        if (c && c->name == state) {
            player_.Play(c, gameObject());
            return;
        }
    player_.Stop();
}

// Falls linearly from 1 to 0: halfway through a 0.2 second fade it is 0.5. A fade length of 0
// returns early, which avoids the division and makes the change a straight cut.
float Animator::fadingWeight() const {
    if (!fromClip_ || fadeLength_ <= 0 || fadeClock_ >= fadeLength_) return 0;
    return 1 - fadeClock_ / fadeLength_;
}

// A parameter that does not exist counts as off, so "Walk" fails and "!Walk" holds until it is
// declared. `byTrigger` reports that a set trigger, not a negated one, took part; it can be left
// true when a later condition fails, so it means something only when the result is true.
bool Animator::Holds(const AnimatorState& s, bool& byTrigger) const {
    byTrigger = false;
    for (const std::string& w : s.when) {
        const bool negate = !w.empty() && w[0] == '!';
        const AnimatorParameter* p = Find(negate ? std::string_view(w).substr(1) : std::string_view(w));
        bool on = false;
        if (p) {
            switch (p->type) {
                case AnimatorParameterType::Bool: on = p->boolValue; break;
                case AnimatorParameterType::Trigger:
                    on = p->boolValue;
                    byTrigger = byTrigger || (on && !negate);
                    break;
                case AnimatorParameterType::Int: on = p->intValue > 0; break;
                case AnimatorParameterType::Float: on = p->floatValue > 0; break;
            }
        }
        // Fails when the parameter is off and wanted on, or on and wanted off.
        if (on == negate) return false;
    }
    return true;
}

// List order is priority. States without conditions are passed over in the first loop, so an idle
// state listed early cannot hide the ones after it. The upper layer gives -1 when nothing holds,
// while the base layer falls back to the default state, even if that state has unmet conditions,
// and then to the first one without conditions.
int Animator::Select(int layer, bool& byTrigger) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].layer == layer && !states_[i].when.empty() && Holds(states_[i], byTrigger)) return static_cast<int>(i);
    // A state that failed after matching a trigger may have left this true; a fallback state must
    // not be treated as triggered.
    byTrigger = false;
    if (layer != 0) return -1;
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].layer == 0 && states_[i].name == defaultState) return static_cast<int>(i);
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].layer == 0 && states_[i].when.empty()) return static_cast<int>(i);
    return -1;
}

// `held` makes the state play to its end unless an earlier one is picked. The old clip, its bones
// and its time have to be copied before player_.Play replaces them. With no listed state before
// it, or an old clip without bone tracks, there is nothing to fade from.
void Animator::EnterBase(int index, bool held) {
    const AnimatorState& s = states_[static_cast<size_t>(index)];
    // Fade from the pose of the clip now playing (or the one still fading).
    if (player_.clip() && baseState_ >= 0 && !player_.clip()->bones.empty()) {
        fromClip_ = player_.clip();
        fromBones_ = player_.boneTargets();
        fromTime_ = player_.time();
    } else {
        fromClip_.reset();
    }
    fadeClock_ = 0;
    // A state's own 0 is a real value meaning a cut; only a negative one takes the animator's
    // fade.
    fadeLength_ = s.fade >= 0 ? s.fade : fade;
    baseState_ = index;
    held_ = held;
    // Which joints the base clip leaves alone depends on that clip, so RestoreUnderUpper must work
    // it out again.
    upperFree_.clear();
    state_ = s.name;
    if (s.clip) player_.Play(s.clip, gameObject());
    else player_.Stop();
}

// Maps running time into the clip: a looping clip of length 1.2 at time 3.0 gives 0.6, while one
// that does not loop stays at 1.2. The length check also keeps fmod from dividing by zero.
float Animator::Wrap(const AnimationClip& clip, float time) {
    if (clip.length <= 0) return 0;
    if (!clip.loop) return std::min(time, clip.length);
    return time >= clip.length ? std::fmod(time, clip.length) : time;
}

// Moves each joint from where it stands towards the clip's pose, so the result depends on what was
// written earlier in the frame. At weight 0.25 a joint goes a quarter of the way. `bones` runs
// parallel to clip.bones, and entries whose object is missing are skipped.
void Animator::Blend(const AnimationClip& clip, float time, const std::vector<Ref<GameObject>>& bones, float weight) {
    if (weight <= 0) return;
    for (size_t i = 0; i < clip.bones.size() && i < bones.size(); ++i) {
        GameObject* go = bones[i].get();
        if (!go) continue;
        Transform* t = go->transform();
        // Starting from the current pose matters because Sample writes only the parts the track
        // has; a rotation-only track then leaves position and scale as they were.
        Vec3 p = t->localPosition(), sc = t->localScale();
        Quat r = t->localRotation();
        clip.bones[i].Sample(time, p, r, sc);
        if (weight >= 1) {
            t->SetLocalPosition(p);
            t->SetLocalRotation(r);
            t->SetLocalScale(sc);
        } else {
            t->SetLocalPosition(glm::mix(t->localPosition(), p, weight));
            t->SetLocalRotation(glm::slerp(t->localRotation(), r, weight));
            t->SetLocalScale(glm::mix(t->localScale(), sc, weight));
        }
    }
}

// Puts joints that the base clip does not pose back to their rest before the layer blends again.
// Otherwise each frame would blend onto the last frame's result: at weight 0.5, a joint going from
// 0 to 1 would reach 0.5, then 0.75, and creep on.
void Animator::RestoreUnderUpper() {
    if (!upperClip_ || upperRest_.size() != upperBones_.size()) return;
    // An emptied upperFree_ means its answers are out of date; they are worked out once and kept
    // until the base state or the layer's clip changes.
    if (upperFree_.size() != upperBones_.size()) {
        // Which of the layer's joints the base clip does not pose.
        upperFree_.assign(upperBones_.size(), true);
        if (const AnimationClipRef& base = player_.clip())
            for (size_t i = 0; i < upperBones_.size(); ++i)
                for (const BoneTrack& b : base->bones)
                    if (upperBones_[i] && b.bone == upperBones_[i]->name) upperFree_[i] = false;
    }
    for (size_t i = 0; i < upperBones_.size(); ++i) {
        GameObject* go = upperBones_[i].get();
        if (!go || !upperFree_[i]) continue;
        Transform* t = go->transform();
        t->SetLocalPosition(upperRest_[i].position);
        t->SetLocalRotation(upperRest_[i].rotation);
        t->SetLocalScale(upperRest_[i].scale);
    }
}

// Runs after the base pose is written, since it blends over it. It picks a layer state, swaps
// clips when the pick changes, resets the free joints, moves the weight up or down and then
// blends. `dt` is already scaled by `speed`.
void Animator::UpdateUpper(float dt) {
    bool byTrigger = false;
    int pick = Select(1, byTrigger);
    // A triggered one-shot (a shot's recoil, a reload) plays to its end
    // unless a state listed before it is picked, as on the base layer: a
    // held aim listed after it waits.
    if (upperState_ >= 0 && upperHeld_ && upperClip_ && upperTime_ < upperClip_->length && (pick < 0 || pick > upperState_))
        pick = upperState_;
    if (pick >= 0 && pick != upperState_) {
        const AnimatorState& s = states_[static_cast<size_t>(pick)];
        if (byTrigger)
            for (const std::string& w : s.when)
                if (const AnimatorParameter* p = Find(w); p && p->type == AnimatorParameterType::Trigger) ResetTrigger(w);
        upperClip_ = s.clip;
        upperTime_ = 0;
        // Only a triggered clip that ends can be held; holding a looping one would have no end to
        // wait for.
        upperHeld_ = byTrigger && s.clip && !s.clip->loop;
        upperBones_.clear();
        // Only the joints under the upper-body root take this layer's pose.
        GameObject* root = upperBodyRoot.empty() ? gameObject() : ClipPlayer::FindBone(gameObject(), upperBodyRoot);
        if (upperClip_)
            for (const BoneTrack& b : upperClip_->bones) upperBones_.emplace_back(root ? ClipPlayer::FindBone(root, b.bone) : nullptr);
        // What the joints that the base layer leaves alone go back to.
        if (upperWeight_ <= 0) {
            // Rest poses are taken only at weight 0, because above that the joints already carry
            // part of the layer's pose.
            upperRest_.clear();
            for (const Ref<GameObject>& b : upperBones_) {
                const Transform* t = b ? b->transform() : nullptr;
                // A joint that was not found still gets an entry, keeping the indexes in step with
                // upperBones_.
                upperRest_.push_back(t ? Pose{t->localPosition(), t->localRotation(), t->localScale()} : Pose{});
            }
        }
        upperFree_.clear();
    } else {
        // Time also runs on when no state is picked, so the clip keeps moving while it fades out.
        upperTime_ += dt;
    }
    upperState_ = pick;
    RestoreUnderUpper();
    // Fading out has no picked state to ask, so it uses the animator's own fade.
    const float rate = pick >= 0 && states_[static_cast<size_t>(pick)].fade >= 0 ? states_[static_cast<size_t>(pick)].fade : fade;
    // The weight gained or lost this frame: dt 0.02 with a fade of 0.2 gives 0.1, about ten frames
    // for the whole fade. A fade of 0 gives a full step at once.
    const float step = rate > 0 ? dt / rate : 1.0f;
    upperWeight_ = pick >= 0 ? std::min(1.0f, upperWeight_ + step) : std::max(0.0f, upperWeight_ - step);
    if (upperClip_) Blend(*upperClip_, Wrap(*upperClip_, upperTime_), upperBones_, upperWeight_);
    if (upperWeight_ <= 0 && pick < 0) {
        RestoreUnderUpper();
        // Without a clip, RestoreUnderUpper returns at its first check, so the layer stops writing
        // these joints and other code can move them.
        upperClip_.reset();
    }
}

// Layer, fade and conditions are left out when they have their defaults. The loop flag is written
// whenever there is a clip, since the state may be playing its own copy with a different setting.
Json Animator::statesJson() const {
    Json out = Json::array();
    for (const AnimatorState& s : states_) {
        Json j{{"name", s.name}, {"clip", ValueTraits<AnimationClipRef>::Write(s.clip)}};
        if (!s.when.empty()) j["when"] = s.when;
        if (s.layer) j["layer"] = s.layer;
        if (s.fade >= 0) j["fade"] = s.fade;
        if (s.clip) j["loop"] = s.clip->loop;
        out.push_back(j);
    }
    return out;
}

// Builds the whole list aside and swaps it in at the end, so a bad entry throws and leaves the
// current states untouched.
void Animator::SetStatesJson(Json j) {
    if (!j.is_array()) throw ValueError("expected states [{\"name\", \"clip\", \"when\"}, ...], got " + JsonKind(j));
    const GlobalValueContext& ctx = GlobalValueContext::Get();
    std::vector<AnimatorState> out;
    for (size_t i = 0; i < j.size(); ++i) {
        const Json& e = j[i];
        const std::string where = "state " + std::to_string(i);
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string()) throw ValueError(where + ": needs a \"name\"");
        OnlyKeys(e, {"name", "clip", "when", "layer", "fade", "loop"}, where);
        AnimatorState s;
        s.name = e["name"].get<std::string>();
        // Errors from the readers know nothing of the list, so they are caught and rethrown with
        // the index and name, as in "state 2 (Walk): ...".
        try {
            if (e.contains("clip")) s.clip = ValueTraits<AnimationClipRef>::Read(e["clip"], ctx);
            if (e.contains("when")) {
                if (e["when"].is_string()) s.when.push_back(e["when"].get<std::string>());
                else s.when = ValueTraits<std::vector<std::string>>::Read(e["when"], ctx);
            }
            if (e.contains("layer")) s.layer = ValueTraits<int>::Read(e["layer"], ctx);
            if (s.layer != 0 && s.layer != 1) throw ValueError("layer is 0 (the whole body) or 1 (the upper body)");
            if (e.contains("fade")) s.fade = ValueTraits<float>::Read(e["fade"], ctx);
            if (e.contains("loop") && s.clip) {
                const bool loop = ValueTraits<bool>::Read(e["loop"], ctx);
                if (loop != s.clip->loop) {
                    // The clip is shared: this state plays a copy that loops as it says.
                    auto copy = std::make_shared<AnimationClip>(*s.clip);
                    // Changing the flag on the original would alter the clip for every other
                    // holder of it.
                    copy->loop = loop;
                    s.clip = copy;
                }
            }
        } catch (const ValueError& err) {
            throw ValueError(where + " (" + s.name + "): " + err.what());
        }
        out.push_back(std::move(s));
    }
    states_ = std::move(out);
    // Both indexes refer to the old list; upperBodyState() would otherwise look up a name with an
    // index that may be out of range.
    baseState_ = -1;
    upperState_ = -1;
}

// Uses the long form with an explicit type, because the short form would lose it: a trigger
// written as plain false would read back as a bool.
Json Animator::parametersJson() const {
    Json out = Json::object();
    for (const AnimatorParameter& p : parameters_)
        out[p.name] = Json{{"type", AnimatorParameter::TypeName(p.type)}, {"value", p.ValueJson()}};
    return out;
}

// Reduces each short or long form to a type word and a value, then converts them in one place. As
// with states, nothing is replaced until every entry has been read.
void Animator::SetParametersJson(Json j) {
    if (!j.is_object()) throw ValueError("expected parameters {\"name\": value, ...}, got " + JsonKind(j));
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
            // A missing value becomes null, which the conversions below turn into false or 0.
            value = v.value("value", Json());
        } else if (v.is_boolean()) {
            type = "bool";
        } else if (v.is_string() && v.get<std::string>() == "trigger") {
            type = "trigger";
            value = false;
        } else if (v.is_number_integer()) {
            // The way the number is written decides its type: 5 declares an int, 5.0 a float.
            // Integers must be tested apart from floats for that to work.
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
            throw ValueError("parameter " + name + ": " + e.what());
        }
        declared.push_back(std::move(p));
    }
    parameters_ = std::move(declared);
    changeCount_ = 0;  // the kept changes point into the old list
}

// Goes through Play, so the default may name either a listed base state or just a clip. With an
// empty default, whatever was current stays.
void Animator::OnEnable() {
    if (!defaultState.empty()) Play(defaultState);
}

// Steps both layers by scaled time. The order of writes matters: the base clip first, the pose
// being faded out over it, and the upper layer over both.
void Animator::Update() {
    const float dt = Time::deltaTime * speed;
    if (!states_.empty()) {
        bool byTrigger = false;
        const int pick = Select(0, byTrigger);
        // Read before EnterBase can start another clip, so it describes the state being left.
        const bool finished = !player_.playing();
        // A held state keeps playing unless one listed before it is picked.
        if (pick >= 0 && pick != baseState_ && (!held_ || finished || pick < baseState_)) {
            // Conditions are looked up as written, "!" included, so a negated entry does not match
            // the trigger it negates and leaves it alone.
            if (byTrigger)
                for (const std::string& w : states_[static_cast<size_t>(pick)].when)
                    if (const AnimatorParameter* p = Find(w); p && p->type == AnimatorParameterType::Trigger) ResetTrigger(w);
            const AnimatorState& s = states_[static_cast<size_t>(pick)];
            EnterBase(pick, byTrigger && s.clip && !s.clip->loop);
        } else if (pick == baseState_ && byTrigger && held_ && finished) {
            held_ = false;
        }
    }
    player_.Advance(dt);
    if (fromClip_) {
        // The clock moves before the weight is read, so a state entered this frame already shows
        // some of its pose: with dt 0.05 and a fade of 0.2, the old pose starts at 0.75.
        fadeClock_ += dt;
        // The old clip keeps playing as it fades, so a walk does not freeze in mid-step.
        fromTime_ += dt;
        const float w = fadingWeight();
        if (w <= 0) fromClip_.reset();
        else Blend(*fromClip_, Wrap(*fromClip_, fromTime_), fromBones_, w);
    }
    // An animator with no states and nothing left on the layer skips this work; a clip still
    // fading out keeps it running.
    if (upperState_ >= 0 || upperClip_ || !states_.empty()) UpdateUpper(dt);
}

}  // namespace rifle
