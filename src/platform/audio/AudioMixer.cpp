/*
 * Mixes a list of voices into one interleaved float buffer. Apply replaces the list and carries
 * each known voice's cursor, finished mark and stream across by id, so that Render goes on where
 * it stopped. Render adds the voices up, from samples in memory or from blocks decoded through a
 * stream, then runs the limiter and a final clamp. Both use the same slots and streams and take no
 * lock here, so calls to them must not overlap. Voices do not own their clips, which have to stay
 * alive until a later Apply leaves them out.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/OggDecoder.h"

namespace rifle {

// limiter_ is built from rate_, which is declared before it and so already holds the clamped rate.
// Reserving both voice lists and building the streams here keeps Apply from growing them later.
AudioMixer::AudioMixer(int outputRate, int outputChannels)
    : rate_(std::max(1, outputRate)), channels_(std::clamp(outputChannels, 1, 2)), limiter_(rate_) {
    live_.reserve(kMaxVoices);
    next_.reserve(kMaxVoices);
    streams_.resize(kMaxStreams);
    for (Stream& st : streams_) {
        st.ogg = std::make_unique<OggStream>();
        // Two floats per frame, so a block has room for stereo.
        st.block.resize(static_cast<std::size_t>(kStreamBlock) * 2);
    }
}

// The destructor and the moves are defined here because the header just declares OggStream, and
// unique_ptr needs the full type to delete one.
AudioMixer::~AudioMixer() = default;
AudioMixer::AudioMixer(AudioMixer&&) noexcept = default;
AudioMixer& AudioMixer::operator=(AudioMixer&&) noexcept = default;

void AudioMixer::Apply(const MixVoice* voices, std::size_t count, float masterVolume) {
    master_ = std::max(0.0f, masterVolume);
    next_.clear();
    count = std::min(count, kMaxVoices);
    // A stream starts each call unclaimed; those that no voice claims in the loop are closed after
    // it.
    for (Stream& st : streams_) st.inUse = false;
    for (std::size_t i = 0; i < count; ++i) {
        const MixVoice& v = voices[i];
        if (!v.clip) continue;
        auto seen = std::find_if(live_.begin(), live_.end(), [&](const Slot& s) { return s.voice.id == v.id; });
        Slot slot;
        slot.voice = v;
        // An id that comes back with another clip counts as new, since the old cursor and stream
        // belong to the other clip.
        if (seen != live_.end() && seen->voice.clip == v.clip) {
            slot.cursor = seen->cursor;
            slot.done = seen->done;
            slot.stream = seen->stream;
        } else {
            // 0.5 s into a 44100 Hz clip gives frame 22050.
            slot.cursor = std::max(0.0, v.startSeconds) * v.clip->frequency;
        }
        if (v.clip->streamed && slot.stream < 0 && !slot.done) slot.stream = OpenStream(v, slot.cursor);
        if (slot.stream >= 0) streams_[static_cast<std::size_t>(slot.stream)].inUse = true;
        next_.push_back(slot);
    }
    // Streams of voices that went are closed (their clips may go next).
    for (Stream& st : streams_)
        if (!st.inUse && st.ogg->isOpen()) st.ogg->Close();
    live_.swap(next_);
}

int AudioMixer::OpenStream(const MixVoice& v, double startFrame) {
    for (std::size_t i = 0; i < streams_.size(); ++i) {
        Stream& st = streams_[i];
        // inUse alone is not enough: a stream still open may belong to a voice further down the
        // list that has not claimed it yet.
        if (st.inUse || st.ogg->isOpen()) continue;
        std::string error;
        if (!st.ogg->Open(v.clip->encoded.data(), v.clip->encoded.size(), error)) return -1;
        const std::int64_t at = static_cast<std::int64_t>(std::max(0.0, startFrame));
        if (at > 0 && !st.ogg->Seek(at)) {
            st.ogg->Close();
            return -1;
        }
        st.blockStart = at;
        // An empty block at the start frame lets the first StreamFrame read straight on from here
        // without another seek.
        st.blockFrames = 0;
        st.inUse = true;
        return static_cast<int>(i);
    }
    return -1;  // every stream busy: this voice is not heard
}

std::size_t AudioMixer::audibleVoices() const {
    return static_cast<std::size_t>(
        std::count_if(live_.begin(), live_.end(), [](const Slot& s) { return !s.done && !s.voice.paused; }));
}

void AudioMixer::Render(float* out, int frames) {
    if (frames <= 0) return;
    const std::size_t n = static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels_);
    std::fill(out, out + n, 0.0f);
    for (Slot& s : live_) {
        if (s.done || s.voice.paused) continue;
        if (s.voice.clip->streamed) RenderStreamVoice(s, out, frames);
        else RenderVoice(s, out, frames);
    }
    if (limit_) limiter_.Process(out, frames, channels_);
    // Holds the range when the limiter is off as well.
    for (std::size_t i = 0; i < n; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void AudioMixer::RenderVoice(Slot& s, float* out, int frames) {
    const AudioClip& clip = *s.voice.clip;
    const std::size_t clipFrames = clip.frames();
    // Clip frames per output frame: 44100 Hz at pitch 1 into 48000 Hz gives 0.91875.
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
            // Keeps the part that ran over, so the loop stays in time: 100.5 in a 100-frame clip
            // goes on at 0.5.
            s.cursor = std::fmod(s.cursor, end);
        }
        const std::size_t i0 = static_cast<std::size_t>(s.cursor);
        const float frac = static_cast<float>(s.cursor - static_cast<double>(i0));
        std::size_t i1 = i0 + 1;
        // The last frame blends into the first when looping and into itself otherwise, so the read
        // stays inside the clip.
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

bool AudioMixer::StreamFrame(Stream& st, std::int64_t i, int channels, float& l, float& r) {
    if (i < st.blockStart || i >= st.blockStart + st.blockFrames) {
        // The decoder stands just past the block: read on from there, seek
        // for anywhere else.
        if (i != st.blockStart + st.blockFrames && !st.ogg->Seek(i)) return false;
        st.blockStart = i;
        st.blockFrames = std::max(0L, st.ogg->Read(st.block.data(), kStreamBlock));
        if (st.blockFrames == 0) return false;
    }
    // The block is interleaved with the stream's own channel count, so channels has to match it.
    const float* p = st.block.data() + (i - st.blockStart) * channels;
    l = p[0];
    r = channels == 2 ? p[1] : p[0];
    return true;
}

void AudioMixer::RenderStreamVoice(Slot& s, float* out, int frames) {
    const AudioClip& clip = *s.voice.clip;
    const std::int64_t clipFrames = static_cast<std::int64_t>(clip.frames());
    const double step = static_cast<double>(clip.frequency) * s.voice.pitch / rate_;
    if (s.stream < 0 || clipFrames == 0) {
        s.done = true;  // no stream was free, or nothing to play
        return;
    }
    if (!(step > 0)) return;
    Stream& st = streams_[static_cast<std::size_t>(s.stream)];
    const float gl = s.voice.gainLeft * master_;
    const float gr = s.voice.gainRight * master_;
    const double end = static_cast<double>(clipFrames);
    for (int f = 0; f < frames; ++f) {
        if (s.cursor >= end) {
            if (!s.voice.loop) {
                s.done = true;
                return;
            }
            s.cursor = std::fmod(s.cursor, end);
        }
        const std::int64_t i0 = static_cast<std::int64_t>(s.cursor);
        const float frac = static_cast<float>(s.cursor - static_cast<double>(i0));
        // The last frame is not blended with the loop's first: no seek back and forth.
        const std::int64_t i1 = i0 + 1 < clipFrames ? i0 + 1 : i0;
        float l0, r0, l1, r1;
        if (!StreamFrame(st, i0, clip.channels, l0, r0)) {
            s.done = true;  // the data ran out early or cannot be decoded
            return;
        }
        // Without a next frame the current one is held, and the voice ends when the cursor gets to
        // the missing one.
        if (!StreamFrame(st, i1, clip.channels, l1, r1)) {
            l1 = l0;
            r1 = r0;
        }
        const float l = (l0 + (l1 - l0) * frac) * gl;
        const float r = (r0 + (r1 - r0) * frac) * gr;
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
