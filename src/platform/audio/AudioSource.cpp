#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace rifle {
namespace {

struct ListenerState {
    float volume = 1.0f;
    bool paused = false;
    std::vector<AudioEvent> record;
};

ListenerState& Listener() {
    static ListenerState s;
    return s;
}

std::string ClipName(const AudioClipRef& c) { return c ? c->path : std::string(); }

}  // namespace

RIFLEMAN_COMPONENT(AudioSource);
RIFLEMAN_SYSTEM(AudioSystem);

void AudioSource::Describe(TypeInfo<AudioSource>& t) {
    t.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("mute", &AudioSource::mute)
        .field("spatialBlend", &AudioSource::spatialBlend)
        .field("minDistance", &AudioSource::minDistance)
        .field("maxDistance", &AudioSource::maxDistance)
        .operation("Play", &AudioSource::Play)
        .operation("Stop", &AudioSource::Stop)
        .operation("Pause", &AudioSource::Pause)
        .operation("UnPause", &AudioSource::UnPause)
        .operation("isPlaying", &AudioSource::isPlaying);
}

void AudioSource::Awake() {
    if (playOnAwake && clip) Play();
}

void AudioSource::Play() {
    if (!clip) return;
    if (AudioSystem* a = AudioSystem::Get()) a->Start(this, clip, 1.0f, false);
}

void AudioSource::PlayOneShot(const AudioClipRef& c, float volumeScale) {
    if (!c) {
        Log::Error("PlayOneShot on " + ObjectPath(gameObject()) + ": no clip");
        return;
    }
    if (AudioSystem* a = AudioSystem::Get()) a->Start(this, c, volumeScale, true);
}

void AudioSource::Stop() {
    if (AudioSystem* a = AudioSystem::Get()) a->StopSource(this, true);
}

void AudioSource::Pause() {
    if (AudioSystem* a = AudioSystem::Get()) a->PauseSource(this, true);
}

void AudioSource::UnPause() {
    if (AudioSystem* a = AudioSystem::Get()) a->PauseSource(this, false);
}

bool AudioSource::isPlaying() const {
    AudioSystem* a = AudioSystem::Get();
    return a && a->IsPlaying(this);
}

float AudioSource::time() const {
    AudioSystem* a = AudioSystem::Get();
    return a ? static_cast<float>(a->PositionOf(this)) : 0.0f;
}

void AudioSource::OnDisable() {
    if (AudioSystem* a = AudioSystem::Get()) a->StopSource(this, true);
}

void AudioSource::OnDestroy() {
    if (AudioSystem* a = AudioSystem::Get()) a->StopSource(this, false);
}

void AudioSource::PlayClipAtPoint(const AudioClipRef& c, const Vec3& position, float vol) {
    if (!c) return;
    GameObject* go = Engine::Get().CreateObject("One shot audio");
    go->transform()->SetPosition(position);
    AudioSource* s = go->AddComponent<AudioSource>();
    s->clip = c;
    s->volume = vol;
    s->spatialBlend = 1.0f;
    s->Play();
    Destroy(go, c->length() * std::max(0.01f, Time::timeScale));
}

// ---- clips ----

std::shared_ptr<AudioClip> AudioClip::Create(const std::string& name, int ch, int freq, std::vector<float> s) {
    auto c = std::make_shared<AudioClip>();
    c->path = name;
    c->channels = ch;
    c->frequency = freq;
    c->samples = std::move(s);
    return c;
}

// ---- listener ----

float AudioListener::volume() { return Listener().volume; }
void AudioListener::SetVolume(float v) { Listener().volume = std::clamp(v, 0.0f, 1.0f); }
bool AudioListener::pause() { return Listener().paused; }

void AudioListener::SetPause(bool paused) {
    if (Listener().paused == paused) return;
    Listener().paused = paused;
    if (AudioSystem* a = AudioSystem::Get())
        a->Record(paused ? AudioEvent::Kind::Pause : AudioEvent::Kind::Resume, "", "", Listener().volume);
}

std::vector<AudioEvent> AudioListener::TakeRecord() { return std::exchange(Listener().record, {}); }
const std::vector<AudioEvent>& AudioListener::Record() { return Listener().record; }

// ---- system ----

AudioSystem* AudioSystem::Get() {
    Engine* e = Engine::Current();
    return e ? e->GetSystem<AudioSystem>() : nullptr;
}

void AudioSystem::Record(AudioEvent::Kind kind, const std::string& clip, const std::string& object, float volume) {
    auto& rec = Listener().record;
    // The record is for tests and the driver; keep it bounded when nobody reads it.
    if (rec.size() >= 10000) rec.erase(rec.begin(), rec.begin() + 5000);
    rec.push_back(AudioEvent{kind, clip, object, volume, Time::unscaledTime});
}

void AudioSystem::Start(AudioSource* s, const AudioClipRef& clip, float scale, bool oneShot) {
    if (!oneShot) StopSource(s, false);
    voices_.push_back(Voice{s, clip, scale, 0, oneShot, !oneShot && s->loop, false});
    Record(oneShot ? AudioEvent::Kind::OneShot : AudioEvent::Kind::Play, ClipName(clip), ObjectPath(s->gameObject()),
           s->volume * scale);
}

void AudioSystem::StopSource(AudioSource* s, bool record) {
    bool any = false;
    std::erase_if(voices_, [&](const Voice& v) {
        bool mine = v.source.get() == s;
        if (mine) {
            any = true;
            if (record) Record(AudioEvent::Kind::Stop, ClipName(v.clip), ObjectPath(s->gameObject()), 0);
        }
        return mine;
    });
    (void)any;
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

void AudioSystem::EndFrame() {
    if (Listener().paused) return;
    const double dt = Time::unscaledDeltaTime;
    std::erase_if(voices_, [&](Voice& v) {
        if (!v.source) return true;
        if (v.paused) return false;
        v.position += dt * v.source->pitch;
        double len = v.clip ? v.clip->length() : 0;
        if (v.position < len) return false;
        if (v.loop && len > 0) {
            while (v.position >= len) v.position -= len;
            return false;
        }
        Record(AudioEvent::Kind::End, ClipName(v.clip), ObjectPath(v.source->gameObject()), 0);
        return true;
    });
}

}  // namespace rifle
