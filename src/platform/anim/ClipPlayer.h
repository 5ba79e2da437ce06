#pragma once
// Plays one AnimationClip for a component (Animation, Animator): moves the
// playhead, fires each event whose time it passes by calling the operation
// on the first component of the object that has it, and applies the tracks.
// An event may stop or restart the playback, or destroy the object; the
// player notices and fires nothing more of the old run.

#include <cstdint>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/engine/Ref.h"

namespace rifle {

class GameObject;
class Component;

class ClipPlayer {
public:
    // From the start; tracks take their time-0 values at once.
    void Play(const AnimationClipRef& clip, GameObject* owner);
    void Stop();
    // Moves the playhead `dt` seconds (nothing happens for dt <= 0).
    void Advance(float dt);

    bool playing() const { return playing_; }
    float time() const { return time_; }
    const AnimationClipRef& clip() const { return clip_; }

    // The component of `owner` an event goes to: the first that has the
    // operation with that many arguments.
    static Component* EventTarget(GameObject* owner, const std::string& operation, int arity);
    // The object named `name` in `owner`'s subtree (the owner itself first,
    // then breadth first): where a bone track goes.
    static GameObject* FindBone(GameObject* owner, const std::string& name);
    // The objects the clip's bone tracks pose, one per track (empty refs for
    // bones not found).
    const std::vector<Ref<GameObject>>& boneTargets() const { return bones_; }

private:
    // Fires events in (from, to], or [from, to] when includeFrom. False when
    // an event changed the playback.
    bool Fire(float from, float to, bool includeFrom);
    void ApplyTracks();

    AnimationClipRef clip_;
    Ref<GameObject> owner_;
    std::vector<Ref<GameObject>> targets_;  // one per track
    std::vector<Ref<GameObject>> bones_;    // one per bone track
    float time_ = 0;
    bool playing_ = false;
    bool atStart_ = false;
    bool rebind_ = false;  // look again for the bones not found at Play  // the events at time 0 are still to fire
    std::uint32_t run_ = 0;  // changes with every Play and Stop
};

}  // namespace rifle
