// Driver commands of the audio and animation services: what was heard, and
// what the animators were told.

#include "platform/anim/Animator.h"
#include "platform/audio/AudioListener.h"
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

// Without "parameter" the answer covers the whole animator: its state, the parameters keyed by
// name, and the animator's own change count. With it, "changes" is the count of that one
// parameter, so the two numbers are not interchangeable.
RIFLEMAN_DRIVER_COMMAND("animator", [](const Json& cmd) -> Json {
    GameObject* go = Automation::RequireObject(cmd);
    Animator* a = go->GetComponent<Animator>();
    if (!a) throw CommandError("object '" + ObjectPath(go) + "' has no Animator");
    // Only the presence of the key decides. A "parameter" that is null still takes the second path
    // and has to get past RequireString.
    if (!cmd.contains("parameter")) {
        Json params = Json::object();
        for (const AnimatorParameter& p : a->parameters())
            params[p.name] = Json{{"type", AnimatorParameter::TypeName(p.type)}, {"value", p.ValueJson()}};
        return Json{{"state", a->currentState()}, {"parameters", params}, {"changes", a->changeCount()}};
    }
    std::string name = Automation::RequireString(cmd, "parameter");
    const AnimatorParameter* p = a->parameter(name);
    if (!p) throw CommandError("the Animator on '" + ObjectPath(go) + "' has no parameter '" + name + "'");
    return Json{{"type", AnimatorParameter::TypeName(p->type)}, {"value", p->ValueJson()}, {"changes", p->changes}};
});

}  // namespace
}  // namespace rifle
