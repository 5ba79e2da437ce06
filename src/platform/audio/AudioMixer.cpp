/*
 * Mixes voices into interleaved float output and keeps each voice's playback position between
 * calls. Apply replaces the voice list, matching old voices by id; Render then moves each sounding
 * voice on and adds it to the buffer. Neither locks, so both must run on one thread or be
 * serialized by the caller.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"

namespace rifle {

AudioMixer::AudioMixer(int outputRate, int outputChannels)
    : rate_(std::max(1, outputRate)), channels_(std::clamp(outputChannels, 1, 2)) {
    // Apply swaps the two vectors, so both need full capacity to keep push_back from allocating.
    live_.reserve(kMaxVoices);
    next_.reserve(kMaxVoices);
}

void AudioMixer::Apply(const MixVoice* voices, std::size_t count, float masterVolume) {
    master_ = std::max(0.0f, masterVolume);
    next_.clear();
    count = std::min(count, kMaxVoices);
    for (std::size_t i = 0; i < count; ++i) {
        const MixVoice& v = voices[i];
        if (!v.clip) continue;
        auto seen = std::find_if(live_.begin(), live_.end(), [&](const Slot& s) { return s.voice.id == v.id; });
        Slot slot;
        slot.voice = v;
        // A known id with another clip starts afresh. A finished voice stays done while it is
        // resubmitted, so it does not replay.
        if (seen != live_.end() && seen->voice.clip == v.clip) {
            slot.cursor = seen->cursor;
            slot.done = seen->done;
        } else {
            slot.cursor = std::max(0.0, v.startSeconds) * v.clip->frequency;
        }
        next_.push_back(slot);
    }
    live_.swap(next_);
}

std::size_t AudioMixer::audibleVoices() const {
    return static_cast<std::size_t>(
        std::count_if(live_.begin(), live_.end(), [](const Slot& s) { return !s.done && !s.voice.paused; }));
}

void AudioMixer::Render(float* out, int frames) {
    if (frames <= 0) return;
    const std::size_t n = static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels_);
    std::fill(out, out + n, 0.0f);
    for (Slot& s : live_)
        if (!s.done && !s.voice.paused) RenderVoice(s, out, frames);
    // Clamped only after all voices are summed, so opposite signs can still cancel.
    for (std::size_t i = 0; i < n; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void AudioMixer::RenderVoice(Slot& s, float* out, int frames) {
    const AudioClip& clip = *s.voice.clip;
    const std::size_t clipFrames = clip.frames();
    // Clip frames per output frame: a 24000 Hz clip at pitch 1 on a 48000 Hz output steps 0.5.
    const double step = static_cast<double>(clip.frequency) * s.voice.pitch / rate_;
    if (clipFrames == 0) {
        s.done = true;
        return;
    }
    if (!(step > 0)) return;  // pitch 0 holds the voice where it is
    const float* d = clip.samples.data();
    const bool stereoClip = clip.channels == 2;
    const float gl = s.voice.gainLeft * master_;
    const float gr = s.voice.gainRight * master_;
    const double end = static_cast<double>(clipFrames);
    for (int f = 0; f < frames; ++f) {
        if (s.cursor >= end) {
            if (!s.voice.loop) {
                s.done = true;
                return;
            }
            // Keeps the overshoot so loops stay in time: 100.5 in a 100-frame clip becomes 0.5.
            s.cursor = std::fmod(s.cursor, end);
        }
        const std::size_t i0 = static_cast<std::size_t>(s.cursor);
        const float frac = static_cast<float>(s.cursor - static_cast<double>(i0));
        std::size_t i1 = i0 + 1;
        // The last frame blends into the first when looping, else into itself, which keeps the
        // read inside the samples.
        if (i1 >= clipFrames) i1 = s.voice.loop ? 0 : i0;
        float l, r;
        if (stereoClip) {
            l = d[2 * i0] + (d[2 * i1] - d[2 * i0]) * frac;
            r = d[2 * i0 + 1] + (d[2 * i1 + 1] - d[2 * i0 + 1]) * frac;
        } else {
            l = r = d[i0] + (d[i1] - d[i0]) * frac;
        }
        l *= gl;
        r *= gr;
        if (channels_ == 2) {
            out[2 * f] += l;
            out[2 * f + 1] += r;
        } else {
            out[f] += 0.5f * (l + r);
        }
        s.cursor += step;
    }
}

}  // namespace rifle
