// The driver's core commands: scenes, frames, objects, registered fields and
// operations, the shared static state, saved data, time and the log.

#include <climits>
#include <cmath>

#include "platform/automation/Automation.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/JsonReader.h"
#include "platform/engine/KeyValueStore.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/TimeScale.h"
#include "platform/engine/TypeInfo.h"

namespace rifle {
namespace {

// Each handler is put in the Automation table by a static initializer, so it can be found once the
// program's statics have been set up. A command is checked key by key, acts straight on the live
// engine state, and then replies with what that state holds afterwards. Input it can't use becomes
// a CommandError. Scripts usually load a scene, change objects or fields, and let frames or run
// step the engine. Registered fields and operations are reached by name through TypeDesc, with the
// global value context passed along for converting JSON.
Json SceneInfo() {
    Scene& s = SceneManager::GetActiveScene();
    return Json{{"name", s.name}, {"index", s.buildIndex}};
}

// Gives a reference, so callers need no null check; an unknown name ends the command here.
const TypeDesc& RequireType(const std::string& name) {
    const TypeDesc* d = TypeRegistry::Find(name);
    if (!d) throw CommandError("unknown type '" + name + "'");
    return *d;
}

// Leaving out "args" means a call with no arguments. Other JSON kinds are refused because the
// caller takes size() as the arity, and an object's size would count its keys.
Json Args(const Json& cmd) {
    auto it = cmd.find("args");
    if (it == cmd.end()) return Json::array();
    if (!it->is_array()) throw CommandError("\"args\" must be an array");
    return *it;
}

// The first key present decides: "file", then "scene", then "index"; the others are ignored. Each
// way loads before SceneInfo() is read, so the reply describes the scene active after the load.
RIFLEMAN_DRIVER_COMMAND("load", [](const Json& cmd) -> Json {
    Engine& e = Engine::Get();
    std::string error;
    if (cmd.contains("file")) {
        std::string path = Automation::RequireString(cmd, "file");
        // Relative paths are taken from the content folder (which holds scenes/).
        if (!path.empty() && path.front() != '/') path = e.contentDir() + "/" + path;
        // A scene loaded by path isn't looked up in the build list, so -1 is passed in place of a
        // build index.
        if (!e.LoadSceneFileNow(path, -1, &error)) throw CommandError(error);
        return SceneInfo();
    }
    std::string name;
    if (cmd.contains("scene")) {
        name = Automation::RequireString(cmd, "scene");
    } else if (cmd.contains("index")) {
        const Json& i = Automation::Require(cmd, "index");
        if (!i.is_number_integer()) throw CommandError("\"index\" must be an integer");
        // The range is checked before get<int>() narrows the number: 4294967296 would otherwise
        // wrap to 0 and pick the first scene.
        if (!JsonIsIntegerIn(i, 0, INT32_MAX)) throw CommandError("no scene at build index " + i.dump());
        name = SceneManager::SceneNameAt(i.get<int>());
        // An empty name means that the list has no scene at that index, so it gets the same error
        // as an index out of range.
        if (name.empty()) throw CommandError("no scene at build index " + i.dump());
    } else {
        throw CommandError("load needs \"scene\", \"index\" or \"file\"");
    }
    // "scene" and "index" both arrive here with just a name, so one lookup gives the build index
    // for either.
    int index = SceneManager::BuildIndexOf(name);
    if (index < 0) throw CommandError("scene '" + name + "' is not in the build list");
    if (!e.LoadSceneFileNow(e.ScenePath(name), index, &error)) throw CommandError(error);
    return SceneInfo();
});

RIFLEMAN_DRIVER_COMMAND("frames", [](const Json& cmd) -> Json {
    const Json& n = Automation::Require(cmd, "n");
    // Fractions and negatives are caught first so that each mistake gets its own message: 1.5 and
    // -3 are not whole frame counts, while 300000 under a limit of 216000 reaches the next check.
    if (!n.is_number_integer() || JsonIsIntegerIn(n, LLONG_MIN, -1)) throw CommandError("\"n\" must be a whole number of frames");
    if (!JsonIsIntegerIn(n, 0, Automation::MaxFramesPerCommand()))
        throw CommandError("\"n\" is " + n.dump() + " frames; at most " + std::to_string(Automation::MaxFramesPerCommand()) +
                           " a command");
    Automation::RunFrames(n.get<long long>());
    // The reply is the engine's running frame count, not the number of frames just run.
    return Time::frameCount;
});

RIFLEMAN_DRIVER_COMMAND("run", [](const Json& cmd) -> Json {
    double s = Automation::RequireNumber(cmd, "seconds");
    if (s < 0) throw CommandError("\"seconds\" must not be negative");
    // The limit on frames holds here too, so seconds are turned into frames first: 10 s at 0.02 s
    // a frame is about 500.
    if (s / Automation::FrameTime() > static_cast<double>(Automation::MaxFramesPerCommand()))
        throw CommandError("\"seconds\" " + std::to_string(s) + " is more than " + std::to_string(Automation::MaxFramesPerCommand()) +
                           " frames of " + std::to_string(Automation::FrameTime()) + " s");
    // Unscaled time is used because a time scale of 0 would keep a scaled clock from ever reaching
    // the target. The 1e-9 spares an extra frame when rounding leaves the clock that little short.
    // From 10 with "seconds" 1 and frames of 0.25, the target is 10.999999999 and four frames pass
    // it; with "seconds" 0 no frame runs.
    double until = Time::unscaledTime + s - 1e-9;
    while (Time::unscaledTime < until) Engine::Get().Frame(Automation::FrameTime());
    return Time::frameCount;
});

RIFLEMAN_DRIVER_COMMAND("field", [](const Json& cmd) -> Json {
    GameObject* go = Automation::RequireObject(cmd);
    Component* c = Automation::RequireComponent(cmd, go);
    std::string name = Automation::RequireString(cmd, "field");
    // "enabled" is answered before the field table is searched, because it goes through
    // SetEnabled() and enabled() and not through a FieldInfo.
    if (name == "enabled") {
        if (cmd.contains("value")) {
            // Indexing a const Json by a missing key is undefined, so contains() has to come
            // first, here and in the other handlers.
            const Json& v = cmd["value"];
            if (!v.is_boolean()) throw CommandError("enabled takes true or false");
            c->SetEnabled(v.get<bool>());
        }
        return c->enabled();
    }
    const FieldInfo* f = c->type()->FindField(name);
    if (!f) throw CommandError(c->TypeName() + " has no field '" + name + "'");
    // The value is set and then read back, so the reply shows what the component now holds, which
    // may differ from what was sent.
    if (cmd.contains("value")) f->set(*c, cmd["value"], GlobalValueContext::Get());
    return f->get(*c);
});

// With "class" the operation is looked up on the type, static ones first, and an instance is found
// for it if needed. Without it, the command must name an object and a component to call on.
RIFLEMAN_DRIVER_COMMAND("call", [](const Json& cmd) -> Json {
    std::string opName = Automation::RequireString(cmd, "operation");
    Json args = Args(cmd);
    // Operations are chosen by name and argument count together, so the count has to be known
    // before any lookup.
    int arity = static_cast<int>(args.size());
    if (cmd.contains("class")) {
        const TypeDesc& d = RequireType(Automation::RequireString(cmd, "class"));
        if (const StaticOperationInfo* op = d.FindStaticOperation(opName, arity))
            return op->call(args, GlobalValueContext::Get());
        if (const OperationInfo* op = d.FindOperation(opName, arity)) {
            // A type without an Instance: its first active loaded component.
            Component* inst = d.instance ? d.instance() : (d.IsComponent() ? FindObjectOfType(d) : nullptr);
            // Both ways of finding an instance can come back null, and the operation must not be
            // called on nothing.
            if (!inst) throw CommandError(d.name + " has no live instance to call " + opName + " on");
            return op->call(inst, args, GlobalValueContext::Get());
        }
        // A second lookup by name alone tells a wrong argument count from a name that doesn't
        // exist.
        if (d.FindStaticOperation(opName) || d.FindOperation(opName))
            throw CommandError(d.name + "." + opName + " does not take " + std::to_string(arity) + " arguments");
        throw CommandError(d.name + " has no operation '" + opName + "'");
    }
    GameObject* go = Automation::RequireObject(cmd);
    Component* c = Automation::RequireComponent(cmd, go);
    const OperationInfo* op = c->type()->FindOperation(opName, arity);
    if (!op) {
        if (c->type()->FindOperation(opName))
            throw CommandError(c->TypeName() + "." + opName + " does not take " + std::to_string(arity) + " arguments");
        throw CommandError(c->TypeName() + " has no operation '" + opName + "'");
    }
    return op->call(c, args, GlobalValueContext::Get());
});

// A static field of GlobalConstant, or of another registered class with
// "class" (the ad settings of AdsIds).
RIFLEMAN_DRIVER_COMMAND("global", [](const Json& cmd) -> Json {
    const std::string cls = cmd.contains("class") ? Automation::RequireString(cmd, "class") : "GlobalConstant";
    const TypeDesc* d = TypeRegistry::Find(cls);
    // A missing default class gets its own message, since the caller never typed that name.
    if (!d) throw CommandError(cls == "GlobalConstant" ? "the shared game state is not part of this build" : "no class named '" + cls + "'");
    std::string name = Automation::RequireString(cmd, "field");
    const StaticFieldInfo* f = d->FindStaticField(name);
    if (!f) throw CommandError(cls + " has no field '" + name + "'");
    if (cmd.contains("value")) f->set(cmd["value"], GlobalValueContext::Get());
    return f->get();
});

RIFLEMAN_DRIVER_COMMAND("prefs.get", [](const Json& cmd) -> Json {
    auto v = Prefs().Get(Automation::RequireString(cmd, "key"));
    // A key that isn't stored replies null and is no error, so a script can test whether it
    // exists.
    if (!v) return nullptr;
    if (auto* i = std::get_if<int>(&*v)) return Json{{"type", "int"}, {"value", *i}};
    if (auto* f = std::get_if<float>(&*v)) return Json{{"type", "float"}, {"value", *f}};
    // Int and float have been ruled out, so string is what remains; std::get would throw on
    // another type.
    return Json{{"type", "string"}, {"value", std::get<std::string>(*v)}};
});

RIFLEMAN_DRIVER_COMMAND("prefs.set", [](const Json& cmd) -> Json {
    std::string key = Automation::RequireString(cmd, "key");
    // The first of "int", "float" and "string" that is present sets the stored type, and the
    // others are ignored.
    if (cmd.contains("int")) {
        const Json& v = cmd["int"];
        if (!v.is_number_integer()) throw CommandError("\"int\" must be an integer");
        Prefs().SetInt(key, static_cast<int>(JsonToInteger(v, INT32_MIN, INT32_MAX)));
    } else if (cmd.contains("float")) {
        // The number is narrowed to float, so 0.1 is stored as about 0.10000000149.
        Prefs().SetFloat(key, static_cast<float>(Automation::RequireNumber(cmd, "float")));
    } else if (cmd.contains("string")) {
        Prefs().SetString(key, Automation::RequireString(cmd, "string"));
    } else {
        throw CommandError("prefs.set needs \"int\", \"float\" or \"string\"");
    }
    return nullptr;
});

RIFLEMAN_DRIVER_COMMAND("prefs.delete", [](const Json& cmd) -> Json {
    Prefs().DeleteKey(Automation::RequireString(cmd, "key"));
    return nullptr;
});

RIFLEMAN_DRIVER_COMMAND("prefs.clear", [](const Json&) -> Json {
    Prefs().DeleteAll();
    return nullptr;
});

RIFLEMAN_DRIVER_COMMAND("time", [](const Json&) -> Json {
    return Json{{"time", Time::time},
                {"unscaledTime", Time::unscaledTime},
                {"timeScale", Time::timeScale},
                {"fixedDeltaTime", Time::fixedDeltaTime},
                {"frameCount", Time::frameCount},
                {"timeScaleSetBy", TimeScale::reason()},
                {"fixedDeltaTimeSetBy", TimeScale::physicsStepReason()}};
});

RIFLEMAN_DRIVER_COMMAND("scene", [](const Json&) -> Json { return SceneInfo(); });

// The vector turns into a JSON array, so having no lines gives [] and not null.
RIFLEMAN_DRIVER_COMMAND("log", [](const Json&) -> Json { return Automation::TakeLogLines(); });

RIFLEMAN_DRIVER_COMMAND("objects", [](const Json& cmd) -> Json {
    Json out = Json::array();
    if (cmd.contains("tag")) {
        for (GameObject* g : GameObject::FindGameObjectsWithTag(Automation::RequireString(cmd, "tag"))) out.push_back(ObjectPath(g));
    } else if (cmd.contains("component")) {
        const TypeDesc& d = RequireType(Automation::RequireString(cmd, "component"));
        for (Component* c : FindObjectsOfType(d)) {
            std::string p = ObjectPath(c->gameObject());
            // Several matching components on one object would repeat its path. Only the last entry
            // is compared: A, A, B becomes A, B, but A, B, A stays as it is.
            if (out.empty() || out.back() != p) out.push_back(p);
        }
    } else {
        throw CommandError("objects needs \"tag\" or \"component\"");
    }
    return out;
});

// World pose of an object; "position" ([x, y, z]) and "rotation" (Euler
// degrees or {"quat": [...]}) set it first. A position is held to 100 km of
// the origin: the distances and squares the game works out between two
// objects then stay far inside a float.
constexpr float kWorldLimit = 100000.0f;

RIFLEMAN_DRIVER_COMMAND("transform", [](const Json& cmd) -> Json {
    GameObject* go = Automation::RequireObject(cmd);
    Transform* t = go->transform();
    const ValueContext& ctx = GlobalValueContext::Get();
    if (cmd.contains("position")) {
        const Vec3 p = ValueTraits<Vec3>::Read(cmd["position"], ctx);
        // The check comes before SetPosition(), so a refused position leaves the object where it
        // was. Each axis is tested alone, and exactly 100000 still passes.
        if (std::fabs(p.x) > kWorldLimit || std::fabs(p.y) > kWorldLimit || std::fabs(p.z) > kWorldLimit)
            throw CommandError("\"position\" must lie within " + std::to_string(static_cast<int>(kWorldLimit)) +
                               " m of the origin on each axis, not " + DumpJson(cmd["position"]));
        t->SetPosition(p);
    }
    if (cmd.contains("rotation")) t->SetRotation(ValueTraits<Quat>::Read(cmd["rotation"], ctx));
    // Everything is read after both changes. Rotation comes back as Euler angles even when it was
    // given as a quaternion.
    return Json{{"position", ValueTraits<Vec3>::Write(t->position())},
                {"rotation", ValueTraits<Vec3>::Write(t->eulerAngles())},
                {"localPosition", ValueTraits<Vec3>::Write(t->localPosition())},
                {"localScale", ValueTraits<Vec3>::Write(t->localScale())},
                {"forward", ValueTraits<Vec3>::Write(t->forward())}};
});

RIFLEMAN_DRIVER_COMMAND("quit", [](const Json&) -> Json {
    // This only records the request and returns, so "quit" gets a reply like any other command;
    // stopping is up to whoever asks QuitRequested().
    Automation::RequestQuit();
    return nullptr;
});

}  // namespace
}  // namespace rifle
