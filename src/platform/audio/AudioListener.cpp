/*
 * Keeps the volumes, pause flag and event record in one static state shared by the whole program.
 * Bus volumes are also stored in the preferences, while the master volume and the pause live only
 * in memory here.
 */
#include "platform/audio/AudioListener.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/audio/AudioSystem.h"
#include "platform/engine/KeyValueStore.h"
#include "platform/engine/Time.h"

namespace rifle {
namespace {

constexpr std::size_t kRecordLimit = 10000;

struct ListenerState {
    float volume = 1.0f;
    AudioBusVolumes buses{1.0f, 1.0f, 1.0f, 1.0f};
    bool paused = false;
    std::vector<AudioEvent> record;
};

// A function-local static is built on first use, so callers don't depend on the initialisation
// order of other files.
ListenerState& State() {
    static ListenerState s;
    return s;
}

}  // namespace

const char* AudioEvent::KindName(Kind k) {
    switch (k) {
        case Kind::Play: return "play";
        case Kind::OneShot: return "oneshot";
        case Kind::Stop: return "stop";
        case Kind::Pause: return "pause";
        case Kind::Resume: return "resume";
        case Kind::End: return "end";
    }
    return "?";
}

float AudioListener::volume() { return State().volume; }
void AudioListener::SetVolume(float v) { State().volume = std::clamp(v, 0.0f, 1.0f); }
bool AudioListener::pause() { return State().paused; }

// The enum value is the array index, so the order of AudioBus and the size of the array must stay
// in step.
float AudioListener::busVolume(AudioBus bus) { return State().buses[static_cast<std::size_t>(bus)]; }
const AudioBusVolumes& AudioListener::busVolumes() { return State().buses; }

std::string AudioListener::BusKey(AudioBus bus) { return std::string("desktop.") + AudioBusName(bus) + "Volume"; }

void AudioListener::SetBusVolume(AudioBus bus, float v) {
    // Clamping would let NaN through, so a value that isn't finite becomes full volume before it
    // is stored and saved.
    v = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f;
    State().buses[static_cast<std::size_t>(bus)] = v;
    Prefs().SetFloat(BusKey(bus), v);
}

void AudioListener::LoadBusVolumes() {
    for (AudioBus b : {AudioBus::Music, AudioBus::Effects, AudioBus::Voice, AudioBus::Ui}) {
        float v = Prefs().GetFloat(BusKey(b), 1.0f);
        // Saved values get the same check as those in SetBusVolume, but the corrected value isn't
        // written back.
        State().buses[static_cast<std::size_t>(b)] = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f;
    }
}

void AudioListener::SetPause(bool paused) {
    // Setting the same state again adds no event, so pauses and resumes alternate in the record.
    if (State().paused == paused) return;
    State().paused = paused;
    Append(AudioEvent{paused ? AudioEvent::Kind::Pause : AudioEvent::Kind::Resume, "", "", State().volume, Time::unscaledTime});
}

std::vector<AudioEvent> AudioListener::TakeRecord() { return std::exchange(State().record, {}); }
const std::vector<AudioEvent>& AudioListener::Record() { return State().record; }

// Touches only memory: the saved bus volumes remain and return with LoadBusVolumes.
void AudioListener::Reset() {
    State().volume = 1.0f;
    State().buses = {1.0f, 1.0f, 1.0f, 1.0f};
    State().paused = false;
    State().record.clear();
}

// At 10000 entries the oldest 5000 go in one move, leaving 5001 after the new one. Erasing a
// single entry each time would shift the whole vector on every append.
void AudioListener::Append(AudioEvent e) {
    auto& rec = State().record;
    // The record is for tests and the driver; keep it bounded when nobody reads it.
    if (rec.size() >= kRecordLimit) rec.erase(rec.begin(), rec.begin() + kRecordLimit / 2);
    rec.push_back(std::move(e));
}

}  // namespace rifle
