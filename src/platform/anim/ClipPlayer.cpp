/*
 * Resolves a clip's tracks and bones to scene objects once, in Play, then steps time in Advance,
 * which fires the events passed and afterwards writes the sampled values to those objects. The
 * resolved lists run parallel to the clip's own lists, so index i means the same track in both.
 * Event handlers can re-enter the player, so Play and Stop change a run counter that Fire compares
 * after each call, and Advance abandons its step when the run is no longer its own.
 */
#include "platform/anim/ClipPlayer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeInfo.h"

namespace rifle {
namespace {

// A loop this many times shorter than a frame fires each event once per frame at most.
constexpr int kMaxWrapsPerAdvance = 16;

}  // namespace

// Resolves every target before the first pose is applied. A null clip or owner leaves the player
// stopped. Events at time 0 are not fired here but by the first Advance.
void ClipPlayer::Play(const AnimationClipRef& clip, GameObject* owner) {
    ++run_;
    clip_ = clip;
    owner_ = owner;
    time_ = 0;
    playing_ = clip != nullptr && owner != nullptr;
    atStart_ = playing_;
    targets_.clear();
    if (!playing_) return;
    for (const AnimationTrack& t : clip->tracks) {
        GameObject* target = owner;
        if (!t.path.empty()) {
            Transform* found = owner->transform()->Find(t.path);
            target = found ? found->gameObject() : nullptr;
            if (!target)
                Log::Error("Animation " + clip->name + " on " + ObjectPath(owner) + ": no child '" + t.path + "' for its " +
                           AnimationTrack::PropertyName(t.property) + " track");
        }
        // A null goes in for a child that wasn't found, as skipping it would shift later targets
        // onto the wrong tracks.
        targets_.emplace_back(target);
    }
    bones_.clear();
    for (const BoneTrack& b : clip->bones) bones_.emplace_back(FindBone(owner, b.bone));
    rebind_ = true;
    ApplyTracks();
}

void ClipPlayer::Stop() {
    ++run_;
    playing_ = false;
}

void ClipPlayer::Advance(float dt) {
    // Written as !(dt > 0) so that a NaN step is refused too.
    if (!playing_ || !(dt > 0) || !owner_) return;
    if (std::exchange(rebind_, false)) {
        // Bones made after Play (a skeleton built when its renderer woke
        // after the animator) are found on the first step.
        for (size_t i = 0; i < bones_.size() && i < clip_->bones.size(); ++i)
            if (!bones_[i]) bones_[i] = FindBone(owner_.get(), clip_->bones[i].bone);
    }
    const AnimationClip& c = *clip_;
    const std::uint32_t run = run_;
    float from = time_;
    float to = time_ + dt;
    bool include = std::exchange(atStart_, false);
    // A looping clip of zero length also goes this way, since fmod by zero below would give NaN.
    if (!c.loop || c.length <= 0) {
        const bool ended = to >= c.length;
        if (ended) to = c.length;
        // Set before the events fire: a handler that calls Play resets the time to 0, and nothing
        // here may overwrite that.
        time_ = to;
        if (!Fire(from, to, include) || run != run_) return;
        ApplyTracks();
        if (ended) playing_ = false;
        return;
    }
    int wraps = 0;
    // Each lap fires its tail, then the next starts at 0 inclusive. With length 1, time 0.75 and
    // dt 0.5, this fires (0.75, 1] and the call after the loop fires [0, 0.25].
    while (to >= c.length && wraps < kMaxWrapsPerAdvance) {
        if (!Fire(from, c.length, include)) return;
        to -= c.length;
        from = 0;
        include = true;
        ++wraps;
    }
    // Laps beyond the limit are dropped without firing their events. With length 0.5 and a
    // playhead of 10.25, sixteen wraps leave 2.25, and this leaves 0.25.
    if (to >= c.length) to = std::fmod(to, c.length);
    time_ = to;
    if (!Fire(from, to, include)) return;
    ApplyTracks();
}

bool ClipPlayer::Fire(float from, float to, bool includeFrom) {
    const std::uint32_t run = run_;
    const AnimationClipRef keep = clip_;  // an event may Play another clip
    for (const AnimationEvent& e : keep->events) {
        // Relies on the clip's events being in ascending time order.
        if (e.time > to) break;
        if (e.time < from || (e.time == from && !includeFrom)) continue;
        GameObject* owner = owner_.get();
        if (!owner) return false;
        // A null argument selects the operation that takes none.
        const int arity = e.arg.is_null() ? 0 : 1;
        Component* target = EventTarget(owner, e.operation, arity);
        if (!target) {
            Log::Error("Animation event " + e.operation + " at " + Json(e.time).dump() + " s of " + keep->name + " on " +
                       ObjectPath(owner) + ": no component has that operation taking " + std::to_string(arity) +
                       (arity == 1 ? " argument" : " arguments"));
            continue;
        }
        CallOperation(target, e.operation, arity ? Json::array({e.arg}) : Json::array());
        // Checked after each call, because the operation may have started another clip, stopped
        // this one or destroyed the owner.
        if (run != run_ || !owner_) return false;
    }
    return true;
}

Component* ClipPlayer::EventTarget(GameObject* owner, const std::string& operation, int arity) {
    for (const auto& c : owner->components())
        if (!c->IsDestroyed() && c->type() && c->type()->FindOperation(operation, arity)) return c.get();
    return nullptr;
}

// Searches level by level, so of several objects with the same name the one nearest the owner
// wins. Returns null when there is none.
GameObject* ClipPlayer::FindBone(GameObject* owner, const std::string& name) {
    if (!owner) return nullptr;
    if (owner->name == name) return owner;
    std::vector<Transform*> level{owner->transform()}, next;
    while (!level.empty()) {
        next.clear();
        for (Transform* t : level)
            for (Transform* c : t->children()) {
                if (c->gameObject()->name == name) return c->gameObject();
                next.push_back(c);
            }
        level.swap(next);
    }
    return nullptr;
}

void ClipPlayer::ApplyTracks() {
    const auto& bones = clip_->bones;
    for (size_t i = 0; i < bones.size() && i < bones_.size(); ++i) {
        GameObject* go = bones_[i].get();
        if (!go) continue;
        Transform* t = go->transform();
        // The current pose goes into Sample as its starting values.
        Vec3 p = t->localPosition(), s = t->localScale();
        Quat r = t->localRotation();
        bones[i].Sample(time_, p, r, s);
        t->SetLocalPosition(p);
        t->SetLocalRotation(r);
        t->SetLocalScale(s);
    }
    // Property tracks run after the bones, so they win where both drive the same object.
    const auto& tracks = clip_->tracks;
    for (size_t i = 0; i < tracks.size() && i < targets_.size(); ++i) {
        GameObject* go = targets_[i].get();
        if (!go) continue;
        const float v = tracks[i].curve.Evaluate(time_);
        Transform* t = go->transform();
        // Read afresh for each track, so an X track and a Y track on one object keep each other's
        // result.
        Vec3 p = t->localPosition();
        Vec3 s = t->localScale();
        switch (tracks[i].property) {
            case TrackProperty::LocalPositionX: p.x = v; t->SetLocalPosition(p); break;
            case TrackProperty::LocalPositionY: p.y = v; t->SetLocalPosition(p); break;
            case TrackProperty::LocalPositionZ: p.z = v; t->SetLocalPosition(p); break;
            case TrackProperty::LocalScaleX: s.x = v; t->SetLocalScale(s); break;
            case TrackProperty::LocalScaleY: s.y = v; t->SetLocalScale(s); break;
            case TrackProperty::LocalScaleZ: s.z = v; t->SetLocalScale(s); break;
            case TrackProperty::LocalScale: t->SetLocalScale(Vec3(v)); break;
            case TrackProperty::Active:
                // The curve is a switch with its threshold at 0.5, and SetActive is called only
                // when the state changes.
                if (go->activeSelf() != (v >= 0.5f)) go->SetActive(v >= 0.5f);
                break;
        }
    }
}

}  // namespace rifle
