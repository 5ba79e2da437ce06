/*
 * Forwards playback calls to the AudioSystem, which holds the voices; a source keeps its settings
 * and is matched to its voices by pointer. When there is no AudioSystem, the calls do nothing and
 * the queries answer false or 0. Play and PlayOneShot both end in Start and differ in its last
 * argument, while Stop and Pause reach the source's own clip and its one-shots alike.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace rifle {

RIFLEMAN_COMPONENT(AudioSource);

void AudioSource::Describe(TypeInfo<AudioSource>& t) {
    t.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("mute", &AudioSource::mute)
        .field("ignoreListenerPause", &AudioSource::ignoreListenerPause)
        .field("spatialBlend", &AudioSource::spatialBlend)
        .field("minDistance", &AudioSource::minDistance)
        .field("maxDistance", &AudioSource::maxDistance)
        .field("bus", &AudioSource::bus)
        .field("dopplerLevel", &AudioSource::dopplerLevel)
        .operation("Play", &AudioSource::Play)
        .operation("Stop", &AudioSource::Stop)
        .operation("Pause", &AudioSource::Pause)
        .operation("UnPause", &AudioSource::UnPause)
        .operation("isPlaying", &AudioSource::isPlaying)
        .operation("time", &AudioSource::time);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

// Without a clip nothing happens, and a sound already playing goes on.
void AudioSource::Play() {
    if (!clip) return;
    if (AudioSystem* a = GetSystem<AudioSystem>()) a->Start(this, clip, 1.0f, false);
}

void AudioSource::PlayOneShot(const AudioClipRef& c, float volumeScale) {
    if (!c) {
        Log::Error("PlayOneShot on " + ObjectPath(gameObject()) + ": no clip");
        return;
    }
    if (AudioSystem* a = GetSystem<AudioSystem>()) a->Start(this, c, volumeScale, true);
}

void AudioSource::Stop() {
    if (AudioSystem* a = GetSystem<AudioSystem>()) a->StopSource(this, true);
}

void AudioSource::Pause() {
    if (AudioSystem* a = GetSystem<AudioSystem>()) a->PauseSource(this, true);
}

void AudioSource::UnPause() {
    if (AudioSystem* a = GetSystem<AudioSystem>()) a->PauseSource(this, false);
}

bool AudioSource::isPlaying() const {
    AudioSystem* a = GetSystem<AudioSystem>();
    return a && a->IsPlaying(this);
}

// Also 0 when the source's own clip has no voice.
float AudioSource::time() const {
    AudioSystem* a = GetSystem<AudioSystem>();
    return a ? static_cast<float>(a->PositionOf(this)) : 0.0f;
}

void AudioSource::OnDisable() {
    if (AudioSystem* a = GetSystem<AudioSystem>()) a->StopSource(this, true);
}

// Drops the voices without Stop events, unlike OnDisable.
void AudioSource::OnDestroy() {
    if (AudioSystem* a = GetSystem<AudioSystem>()) a->StopSource(this, false);
}

void AudioSource::PlayClipAtPoint(const AudioClipRef& c, const Vec3& position, float vol) {
    AudioSystem* a = GetSystem<AudioSystem>();
    if (!c || !a) return;
    GameObject* go = Engine::Get().CreateObject("One shot audio");
    go->transform()->SetPosition(position);
    AudioSource* s = go->AddComponent<AudioSource>();
    // The settings come before Play, because Start reads loop and volume as it creates the voice.
    s->clip = c;
    s->volume = vol;
    s->spatialBlend = 1.0f;
    // The audio system destroys it once nothing plays on it: a timer on
    // game time would cut the sound short or keep it past its end.
    a->MarkTemporary(s);
    s->Play();
}

float AudioSource::Attenuation(float distance, float minD, float maxD) {
    // Keeps the divisor above zero, and the upper bound at or above the lower as std::clamp
    // requires. With 1 and 500, a distance of 10 gives 0.1 and 1000 gives 1 / 500 = 0.002.
    minD = std::max(minD, 1e-3f);
    maxD = std::max(maxD, minD);
    return minD / std::clamp(distance, minD, maxD);
}

}  // namespace rifle
