#pragma once
// Plays AnimationClips on an object (splash screens, markers, pop-ups).
// Runs on scaled time unless useUnscaledTime, so a paused game (time scale
// 0) fires no events; `speed` multiplies.
//
//   {"type": "Animation", "clips": [{"name": "Pop", "length": 1, "events": [...]}]}

#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

namespace rifle {

class Animation : public Component {
public:
    std::vector<AnimationClipRef> clips;
    bool playAutomatically = true;  // the first clip, each time the component is enabled
    bool useUnscaledTime = false;
    float speed = 1.0f;

    // The first clip.
    void Play();
    // The clip with that name; false (and an error logged) when there is none.
    bool Play(const std::string& clipName);
    void Stop();
    bool isPlaying() const { return player_.playing(); }
    bool IsPlaying(const std::string& clipName) const;
    float time() const { return player_.time(); }
    // Name of the clip last played ("" before any).
    std::string clipName() const;
    const ClipPlayer& player() const { return player_; }

    void OnEnable() override;
    void Update() override;

    static void Describe(TypeInfo<Animation>& t);

private:
    ClipPlayer player_;
};

}  // namespace rifle
