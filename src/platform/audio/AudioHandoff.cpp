/*
 * Hands voice lists from one thread to another under a mutex, with two flags telling whether a
 * list waits and whether the last one was taken.
 */
#include "platform/audio/AudioHandoff.h"

#include <algorithm>

namespace rifle {

AudioHandoff::AudioHandoff() {
    // Reserved up front so that copying a list under the lock need not allocate.
    pending_.reserve(AudioMixer::kMaxVoices);
    pendingHold_.reserve(AudioMixer::kMaxVoices);
    liveHold_.reserve(AudioMixer::kMaxVoices);
}

void AudioHandoff::Submit(const std::vector<MixVoice>& voices, const std::vector<AudioClipRef>& clips, float masterVolume) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (consumed_) {
        // The mixer has what was pending; what it had before is free to go.
        liveHold_.swap(pendingHold_);
        consumed_ = false;
    }
    // Cuts both lists to the same length, so each voice keeps its clip.
    const std::size_t n = std::min({voices.size(), clips.size(), AudioMixer::kMaxVoices});
    pending_.assign(voices.begin(), voices.begin() + static_cast<std::ptrdiff_t>(n));
    // Drops the references held here before, on the submitting thread.
    pendingHold_.assign(clips.begin(), clips.begin() + static_cast<std::ptrdiff_t>(n));
    pendingMaster_ = masterVolume;
    hasPending_ = true;
}

bool AudioHandoff::TakeInto(AudioMixer& mixer) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!hasPending_) return false;
    mixer.Apply(pending_.data(), pending_.size(), pendingMaster_);
    hasPending_ = false;
    consumed_ = true;
    return true;
}

}  // namespace rifle
