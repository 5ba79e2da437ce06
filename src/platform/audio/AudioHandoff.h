#pragma once
// Passes the voice list from the main thread (Submit, once a frame) to the
// audio thread (TakeInto, once a callback). The mutex is held only to copy
// the list. Clips stay alive through two sets of references kept here: the
// list the audio thread mixes now and the one waiting for it. So a clip is
// never freed while the mixer may read it, and never on the audio thread.

#include <mutex>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"

namespace rifle {

class AudioHandoff {
public:
    AudioHandoff();

    // Main thread. clips[i] is the clip of voices[i].
    void Submit(const std::vector<MixVoice>& voices, const std::vector<AudioClipRef>& clips, float masterVolume);
    // Audio thread: gives the mixer the newest list, if one came since the
    // last call. False when there was none.
    bool TakeInto(AudioMixer& mixer);

private:
    std::mutex mutex_;
    std::vector<MixVoice> pending_;
    float pendingMaster_ = 1.0f;
    bool hasPending_ = false;
    bool consumed_ = false;  // the audio thread took pending_ since the last Submit
    std::vector<AudioClipRef> pendingHold_;  // clips of pending_
    std::vector<AudioClipRef> liveHold_;     // clips the mixer has now
};

}  // namespace rifle
