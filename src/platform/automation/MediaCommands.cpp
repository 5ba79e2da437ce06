// Driver commands of the audio and animation services: what was heard, and
// what the animators were told.

#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioCapture.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSystem.h"
#include "platform/automation/Automation.h"
#include "platform/engine/GameObject.h"

namespace rifle {
namespace {

// The array is made before the loop, so a run that heard nothing answers with an empty list, not
// null. Events keep the order in which the listener's record gives them.
RIFLEMAN_DRIVER_COMMAND("audio", [](const Json&) -> Json {
    Json events = Json::array();
    for (const AudioEvent& e : AudioListener::TakeRecord())
        events.push_back(Json{{"kind", AudioEvent::KindName(e.kind)},
                              {"clip", e.clip},
                              {"object", e.object},
                              {"volume", e.volume},
                              {"time", e.time}});
    return Json{{"events", events}, {"listenerVolume", AudioListener::volume()}, {"paused", AudioListener::pause()}};
});

AudioSystem& RequireAudio() {
    AudioSystem* a = GetSystem<AudioSystem>();
    if (!a) throw CommandError("no audio system");
    return *a;
}

Json Levels(const AudioCapture& c) {
    AudioCapture::Level l = c.level();
    return Json{{"seconds", c.seconds()},        {"peak", std::max(l.peakLeft, l.peakRight)},
                {"peakLeft", l.peakLeft},        {"peakRight", l.peakRight},
                {"rmsLeft", l.rmsLeft},          {"rmsRight", l.rmsRight},
                {"clipped", l.fullScale > 0}};
}

// What each playing voice sends to the mix now: gains per side after the
// source's volume, its bus, distance and pan (the master comes on top).
RIFLEMAN_DRIVER_COMMAND("audio.mix", [](const Json&) -> Json {
    AudioSystem& a = RequireAudio();
    Json voices = Json::array();
    const auto& mix = a.mixVoices();
    for (std::size_t i = 0; i < mix.size(); ++i) {
        const MixVoice& m = mix[i];
        std::string object;
        for (const AudioSystem::Voice& v : a.voices())
            if (v.id == m.id && v.source) object = ObjectPath(v.source->gameObject());
        voices.push_back(Json{{"clip", m.clip ? m.clip->path : ""},
                              {"object", object},
                              {"bus", AudioBusName(a.mixBuses()[i])},
                              {"left", m.gainLeft},
                              {"right", m.gainRight},
                              {"pitch", m.pitch},
                              {"paused", m.paused}});
    }
    Json buses = Json::object();
    for (AudioBus b : {AudioBus::Music, AudioBus::Effects, AudioBus::Voice, AudioBus::Ui})
        buses[AudioBusName(b)] = AudioListener::busVolume(b);
    return Json{{"voices", voices}, {"master", AudioListener::volume()}, {"buses", buses}, {"paused", AudioListener::pause()}};
});

// Mixes the next `seconds` of what plays now, as the device would (limiter
// on unless "limiter": false), and reports the levels. Time does not move.
RIFLEMAN_DRIVER_COMMAND("audio.render", [](const Json& cmd) -> Json {
    AudioSystem& a = RequireAudio();
    const double seconds = Automation::RequireNumber(cmd, "seconds");
    if (!(seconds > 0) || seconds > 30) throw CommandError("seconds must be above 0 and at most 30");
    AudioCapture c;
    if (cmd.contains("limiter")) {
        if (!cmd["limiter"].is_boolean()) throw CommandError("limiter must be true or false");
        c.SetLimiter(cmd["limiter"].get<bool>());
    }
    c.Feed(a.mixVoices(), a.mixMasterVolume(), seconds);
    return Levels(c);
});

// A bus's volume ("music", "effects", "voice", "ui"); with "value" it is
// set first and saved under its own key.
RIFLEMAN_DRIVER_COMMAND("audio.bus", [](const Json& cmd) -> Json {
    std::string name = Automation::RequireString(cmd, "bus");
    auto bus = AudioBusFromName(name);
    if (!bus) throw CommandError("unknown audio bus '" + name + "' (music, effects, voice or ui)");
    if (cmd.contains("value")) {
        const double v = Automation::RequireNumber(cmd, "value");
        if (!std::isfinite(v)) throw CommandError("value must be a number");
        AudioListener::SetBusVolume(*bus, static_cast<float>(v));
    }
    return AudioListener::busVolume(*bus);
});

// {"op":"audio.capture"} starts capturing the mix of every frame;
// {"op":"audio.capture","file":F} writes it to the WAV file F and stops.
RIFLEMAN_DRIVER_COMMAND("audio.capture", [](const Json& cmd) -> Json {
    AudioSystem& a = RequireAudio();
    if (!cmd.contains("file")) {
        a.StartCapture();
        return nullptr;
    }
    std::string file = Automation::RequireString(cmd, "file");
    if (!a.capture()) throw CommandError("no capture is running");
    Json levels = Levels(*a.capture());
    std::string error;
    if (!a.StopCapture(file, error)) throw CommandError(error);
    levels["file"] = file;
    return levels;
});

RIFLEMAN_DRIVER_COMMAND("animator", [](const Json& cmd) -> Json {
    GameObject* go = Automation::RequireObject(cmd);
    Animator* a = go->GetComponent<Animator>();
    if (!a) throw CommandError("object '" + ObjectPath(go) + "' has no Animator");
    if (!cmd.contains("parameter")) {
        Json params = Json::object();
        for (const AnimatorParameter& p : a->parameters())
            params[p.name] = Json{{"type", AnimatorParameter::TypeName(p.type)}, {"value", p.ValueJson()}};
        return Json{{"state", a->currentState()},
                    {"time", a->player().time()},
                    {"upperBody", Json{{"state", a->upperBodyState()}, {"weight", a->upperBodyWeight()}}},
                    {"parameters", params},
                    {"changes", a->changeCount()}};
    }
    std::string name = Automation::RequireString(cmd, "parameter");
    const AnimatorParameter* p = a->parameter(name);
    if (!p) throw CommandError("the Animator on '" + ObjectPath(go) + "' has no parameter '" + name + "'");
    return Json{{"type", AnimatorParameter::TypeName(p->type)}, {"value", p->ValueJson()}, {"changes", p->changes}};
});

}  // namespace
}  // namespace rifle
