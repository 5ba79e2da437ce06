/*
 * Wraps a ClipPlayer as a component: Play picks a clip from the list and hands it over with the
 * game object, and Update moves the playhead on by the frame's time. Enabling the component can
 * start the first clip without a call to Play from outside.
 */
#include "platform/anim/Animation.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace rifle {

RIFLEMAN_COMPONENT(Animation);

void Animation::Describe(TypeInfo<Animation>& t) {
    // Play is registered twice; the casts select which overload each entry binds.
    t.field("clips", &Animation::clips)
        .field("playAutomatically", &Animation::playAutomatically)
        .field("useUnscaledTime", &Animation::useUnscaledTime)
        .field("speed", &Animation::speed)
        .operation("Play", static_cast<void (Animation::*)()>(&Animation::Play))
        .operation("Play", static_cast<bool (Animation::*)(const std::string&)>(&Animation::Play))
        .operation("Stop", &Animation::Stop)
        .operation("isPlaying", &Animation::isPlaying)
        .operation("IsPlaying", &Animation::IsPlaying)
        .operation("time", &Animation::time)
        .operation("clipName", &Animation::clipName);
}

void Animation::Play() {
    if (clips.empty() || !clips.front()) {
        Log::Error("Animation on " + ObjectPath(gameObject()) + " has no clip to play");
        return;
    }
    player_.Play(clips.front(), gameObject());
}

bool Animation::Play(const std::string& name) {
    // Empty slots are skipped, and the first of several clips with the same name wins.
    for (const AnimationClipRef& c : clips)
        if (c && c->name == name) {
            player_.Play(c, gameObject());
            return true;
        }
    Log::Error("Animation on " + ObjectPath(gameObject()) + " has no clip '" + name + "'");
    return false;
}

void Animation::Stop() { player_.Stop(); }

bool Animation::IsPlaying(const std::string& name) const {
    return player_.playing() && player_.clip() && player_.clip()->name == name;
}

std::string Animation::clipName() const { return player_.clip() ? player_.clip()->name : std::string(); }

void Animation::OnEnable() {
    // Repeats Play's own checks so that enabling an object without clips logs no error.
    if (playAutomatically && !clips.empty() && clips.front()) Play();
}

void Animation::Update() {
    // At speed 2, a frame of 0.02 s advances the player by 0.04 s.
    player_.Advance((useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime) * speed);
}

}  // namespace rifle
