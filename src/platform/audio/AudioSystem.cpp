/*
 * Turns playing sources into a list of gains and pitches for the device once a frame. Start adds a
 * voice; EndFrame moves the voices on, removes the ended ones, destroys temporary objects with
 * nothing left to play and submits what remains. The positions kept here run beside the mixer's
 * own cursors: they decide when a voice ends and what the source reports as its time, while the
 * mixer takes a position just for a voice it has not seen. Voices stay in order of starting, which
 * Start relies on to find the oldest.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioListenerComponent.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace rifle {
namespace {

std::string ClipName(const AudioClipRef& c) { return c ? c->path : std::string(); }

// The pitch factor of a sound whose distance to the listener went from the
// last mix's to `distance` in `dt`: c / (c + v), v the speed apart. A jump
// faster than a bullet is a move by code (a teleport), not motion.
float DopplerPitch(const AudioSystem::Voice& v, float level, float distance, double dt) {
    if (!(level > 0)) return 1.0f;
    // With no earlier distance or no time passed there is no speed to measure, so the last factor
    // stands.
    if (v.lastDistance < 0 || !(dt > 0)) return v.doppler;
    // Positive when moving away. Going from 10 to 10.343 in 0.01 s at level 1 is 34.3 apart, and
    // 343 / 377.3 gives about 0.91.
    const float apart = static_cast<float>((distance - v.lastDistance) / dt) * level;
    // Also keeps the divisor below at 43 or more.
    if (std::fabs(apart) > 300.0f) return v.doppler;
    return std::clamp(AudioSystem::kSpeedOfSound / (AudioSystem::kSpeedOfSound + apart), 0.5f, 2.0f);
}

}  // namespace

RIFLEMAN_SYSTEM(AudioSystem);

AudioSystem::AudioSystem() : AudioSystem(AudioDevice::OpenDefault()) {}

AudioSystem::AudioSystem(std::unique_ptr<AudioDevice> device) : device_(std::move(device)) {
    // Later code uses device_ without a null check, so a missing one is replaced here.
    if (!device_) device_ = std::make_unique<NullAudioDevice>();
    AudioListener::Reset();
    voices_.reserve(kMaxVoices);
    mixVoices_.reserve(kMaxVoices);
    mixClips_.reserve(kMaxVoices);
    mixBuses_.reserve(kMaxVoices);
}

void AudioSystem::OnSceneLoaded(Scene&) { AudioListener::LoadBusVolumes(); }

// Starting again drops a running capture and what it holds.
void AudioSystem::StartCapture() { capture_ = std::make_unique<AudioCapture>(); }

bool AudioSystem::StopCapture(const std::string& path, std::string& error) {
    if (!capture_) {
        error = "no capture is running";
        return false;
    }
    // Moved out first, so the capture is over even when the file cannot be written.
    std::unique_ptr<AudioCapture> c = std::move(capture_);
    return c->WriteWav(path, error);
}

AudioSystem::~AudioSystem() { device_.reset(); }

void AudioSystem::Record(AudioEvent::Kind kind, const std::string& clip, const std::string& object, float volume) {
    AudioListener::Append(AudioEvent{kind, clip, object, volume, Time::unscaledTime});
}

void AudioSystem::Start(AudioSource* s, const AudioClipRef& clip, float scale, bool oneShot) {
    // Play restarts the source's own clip; its one-shots play on.
    if (!oneShot) std::erase_if(voices_, [&](const Voice& v) { return v.source.get() == s && !v.oneShot; });
    if (voices_.size() >= kMaxVoices) {
        // Out of voices: the oldest one-shot (else the oldest voice) makes room.
        auto victim = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.oneShot; });
        if (victim == voices_.end()) victim = voices_.begin();
        Record(AudioEvent::Kind::Stop, ClipName(victim->clip), victim->source ? ObjectPath(victim->source->gameObject()) : "", 0);
        voices_.erase(victim);
    }
    // Each start takes a new id, so the mixer treats a restarted clip as a new voice and begins it
    // afresh. One-shots never loop, whatever the source says.
    voices_.push_back(Voice{nextId_++, s, clip, scale, 0, oneShot, !oneShot && s->loop, false, Time::frameCount});
    Record(oneShot ? AudioEvent::Kind::OneShot : AudioEvent::Kind::Play, ClipName(clip), ObjectPath(s->gameObject()),
           s->volume * scale);
}

void AudioSystem::StopSource(AudioSource* s, bool record) {
    std::erase_if(voices_, [&](const Voice& v) {
        bool mine = v.source.get() == s;
        if (mine && record) Record(AudioEvent::Kind::Stop, ClipName(v.clip), ObjectPath(s->gameObject()), 0);
        return mine;
    });
}

void AudioSystem::PauseSource(AudioSource* s, bool paused) {
    for (Voice& v : voices_)
        if (v.source.get() == s) v.paused = paused;
}

bool AudioSystem::IsPlaying(const AudioSource* s) const {
    for (const Voice& v : voices_)
        if (v.source.get() == s && !v.oneShot && !v.paused) return true;
    return false;
}

double AudioSystem::PositionOf(const AudioSource* s) const {
    for (const Voice& v : voices_)
        if (v.source.get() == s && !v.oneShot) return v.position;
    return 0;
}

void AudioSystem::MarkTemporary(AudioSource* s) { temporaries_.push_back(s); }

void AudioSystem::AddListener(AudioListenerComponent* l) {
    if (std::find(listeners_.begin(), listeners_.end(), l) == listeners_.end()) listeners_.push_back(l);
}

void AudioSystem::RemoveListener(AudioListenerComponent* l) {
    std::erase_if(listeners_, [&](const Ref<AudioListenerComponent>& r) { return !r || r.get() == l; });
}

AudioListenerComponent* AudioSystem::listener() const {
    for (const auto& l : listeners_)
        if (l) return l.get();
    return nullptr;
}

// Advance goes first so that ended voices are gone before the temporaries are checked and the mix
// is built. The capture is fed the same list the device got.
void AudioSystem::EndFrame() {
    Advance();
    DestroyFinishedTemporaries();
    BuildMix();
    if (capture_) capture_->Feed(mixVoices_, AudioListener::volume(), Time::unscaledDeltaTime);
}

void AudioSystem::Advance() {
    const double dt = Time::unscaledDeltaTime;
    const bool listenerPaused = AudioListener::pause();
    std::erase_if(voices_, [&](Voice& v) {
        AudioSource* src = v.source.get();
        if (!src) return true;
        if (v.paused || (listenerPaused && !src->ignoreListenerPause)) return false;
        if (v.startFrame == Time::frameCount) return false;
        // Uses the factor from the last BuildMix, the one handed to the mixer for the time that
        // has just passed.
        v.position += dt * std::max(0.0f, src->pitch) * v.doppler;
        const double len = v.clip ? v.clip->length() : 0;
        if (v.position < len) return false;
        if (v.loop && len > 0) {
            v.position = std::fmod(v.position, len);
            return false;
        }
        // Reached by a voice that played out; stopped voices and those whose source has gone leave
        // no End event.
        Record(AudioEvent::Kind::End, ClipName(v.clip), ObjectPath(src->gameObject()), 0);
        return true;
    });
}

void AudioSystem::DestroyFinishedTemporaries() {
    std::erase_if(temporaries_, [&](const Ref<AudioSource>& r) {
        AudioSource* s = r.get();
        if (!s) return true;
        // A paused voice is still in the list and keeps the object alive.
        bool sounding = std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.source.get() == s; });
        if (sounding) return false;
        Destroy(s->gameObject());
        return true;
    });
}

void AudioSystem::BuildMix() {
    mixVoices_.clear();
    mixClips_.clear();
    mixBuses_.clear();
    const double dt = Time::unscaledDeltaTime;
    const bool listenerPaused = AudioListener::pause();
    AudioListenerComponent* ear = listener();
    const Vec3 earPos = ear ? ear->transform()->position() : Vec3(0);
    const Vec3 earRight = ear ? ear->transform()->right() : kVecRight;
    for (Voice& v : voices_) {
        AudioSource* src = v.source.get();
        if (!src || !v.clip) continue;
        // A muted source is still submitted, with zero gain, so the mixer keeps moving through its
        // clip.
        float gain = src->mute ? 0.0f : std::max(0.0f, src->volume * v.volumeScale);
        gain *= AudioListener::busVolume(src->bus);
        float pan = 0;
        const float blend = Clamp01(src->spatialBlend);
        if (ear && blend > 0) {
            Vec3 to = src->transform()->position() - earPos;
            float d = glm::length(to);
            // At blend 0.5 and attenuation 0.1 the factor is 0.5 + 0.05 = 0.55.
            gain *= (1 - blend) + blend * AudioSource::Attenuation(d, src->minDistance, src->maxDistance);
            // From -blend at the far left to +blend at the far right; almost on top of the
            // listener there is no direction to pan by.
            if (d > 1e-4f) pan = blend * glm::dot(to / d, earRight);
            // Has to come before lastDistance is overwritten.
            v.doppler = DopplerPitch(v, src->dopplerLevel * blend, d, dt);
            v.lastDistance = d;
        } else {
            v.doppler = 1.0f;
            v.lastDistance = -1;
        }
        MixVoice m;
        m.id = v.id;
        m.clip = v.clip.get();
        m.startSeconds = v.position;
        // The nearer side keeps full gain and the other drops: pan 0.5 gives left 0.5 and right 1.
        m.gainLeft = gain * std::min(1.0f, 1 - pan);
        m.gainRight = gain * std::min(1.0f, 1 + pan);
        m.pitch = std::max(0.0f, src->pitch) * v.doppler;
        m.loop = v.loop;
        m.paused = v.paused || (listenerPaused && !src->ignoreListenerPause);
        mixVoices_.push_back(m);
        // MixVoice holds a bare pointer, so the clip references travel beside it in the same
        // order.
        mixClips_.push_back(v.clip);
        mixBuses_.push_back(src->bus);
    }
    device_->Submit(mixVoices_, mixClips_, AudioListener::volume());
}

}  // namespace rifle
