/*
 * Resolves a JSON list of bindings into objects, components and operations, and calls them when
 * the event fires. Read checks a binding fully before adding it and throws at the first bad one,
 * so no partly wired event comes back; Invoke instead logs a binding that fails and goes on to the
 * next. Edits go through Mutable, which copies the state while a running call or another copy of
 * the event shares it.
 */
#include "platform/engine/Event.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeInfo.h"

namespace rifle {
namespace {

// Replaces an argument only when it is exactly the marker, and the value keeps its JSON type: with
// value 0.5, ["$value", "x $value"] becomes [0.5, "x $value"]. A null sender gives "" for "$name".
Json Substitute(const Json& args, const GameObject* sender, const Json& value) {
    Json out = Json::array();
    for (const Json& a : args) {
        if (a.is_string() && a.get<std::string>() == "$name")
            out.push_back(sender ? Json(sender->name) : Json(""));
        else if (a.is_string() && a.get<std::string>() == "$value")
            out.push_back(value);
        else
            out.push_back(a);
    }
    return out;
}

}  // namespace

const std::vector<Event::Binding>& Event::bindings() const {
    static const std::vector<Binding> none;
    return state_ ? state_->bindings : none;
}

// Call this for each edit instead of keeping the reference: once the event is copied, a kept one
// would edit both.
Event::State& Event::Mutable() {
    if (!state_)
        state_ = std::make_shared<State>();
    else if (state_.use_count() > 1)
        state_ = std::make_shared<State>(*state_);
    return *state_;
}

void Event::Invoke(const GameObject* sender, const Json& value) const {
    // Holding a share makes a handler's change copy instead of editing the
    // lists under this loop.
    const std::shared_ptr<const State> hold = state_;
    if (!hold) return;
    for (const Binding& b : hold->bindings) {
        // Looked up on each call, because an earlier handler may have destroyed the target or
        // removed its component since Read checked them.
        GameObject* target = b.target.get();
        if (!target) {
            Log::Error("Event: the target of " + b.source.dump() + " is gone");
            continue;
        }
        Component* c = target->GetComponent(*b.component);
        if (!c) {
            Log::Error("Event: " + ObjectPath(target) + " has no " + b.component->name);
            continue;
        }
        try {
            b.operation->call(c, b.substitutes ? Substitute(b.args, sender, value) : b.args, GlobalValueContext::Get());
        } catch (const std::exception& e) {
            Log::Error("Event " + b.component->name + "." + b.operation->name + " failed: " + e.what());
        }
    }
    // Listeners run after the bindings, in the order they were added. One that a handler removes
    // during this call still runs this time, since hold keeps the old list.
    for (const auto& l : hold->listeners) l(value);
}

void Event::RemoveListener(std::uint64_t id) {
    if (!state_) return;
    for (std::size_t i = 0; i < state_->listenerIds.size(); ++i) {
        if (state_->listenerIds[i] != id) continue;
        // Taken only once the id is found, so an unknown id copies nothing. The index stays good
        // in a copy, and erasing it from both lists keeps ids beside their listeners.
        State& s = Mutable();
        s.listeners.erase(s.listeners.begin() + static_cast<std::ptrdiff_t>(i));
        s.listenerIds.erase(s.listenerIds.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
}

Event ValueTraits<Event>::Read(const Json& j, const ValueContext& ctx) {
    Event ev;
    if (j.is_null()) return ev;
    if (!j.is_array()) throw ValueError("expected a list of bindings, got " + JsonKind(j));
    for (size_t i = 0; i < j.size(); ++i) {
        const Json& b = j[i];
        std::string at = "binding " + std::to_string(i) + ": ";
        if (!b.is_object()) throw ValueError(at + "expected an object");
        // Refusing unknown keys stops a misspelt "args" from passing as a call without arguments.
        for (const auto& [k, _] : b.items())
            if (k != "target" && k != "component" && k != "operation" && k != "arg" && k != "args")
                throw ValueError(at + "unknown key '" + k + "'");
        if (!b.contains("target") || !b.contains("component") || !b.contains("operation"))
            throw ValueError(at + "needs target, component and operation");
        Event::Binding out;
        out.source = b;
        GameObject* target = ReadObjectRef(b["target"], ctx);
        if (!target) throw ValueError(at + "target is empty");
        out.target = target;
        std::string typeName = ValueTraits<std::string>::Read(b["component"], ctx);
        out.component = TypeRegistry::Find(typeName);
        if (!out.component) throw ValueError(at + "unknown component " + typeName);
        if (!target->GetComponent(*out.component)) throw ValueError(at + ObjectPath(target) + " has no " + typeName);
        // "args": [1, 2] passes two arguments, "arg": [1, 2] passes one that is a list, and
        // neither key passes none. "args" wins when both are there.
        if (b.contains("args")) {
            if (!b["args"].is_array()) throw ValueError(at + "args must be an array");
            out.args = b["args"];
        } else if (b.contains("arg")) {
            out.args = Json::array({b["arg"]});
        }
        std::string opName = ValueTraits<std::string>::Read(b["operation"], ctx);
        // The lookup takes the argument count, so the arguments must be read first.
        out.operation = out.component->FindOperation(opName, static_cast<int>(out.args.size()));
        if (!out.operation)
            throw ValueError(at + typeName + " has no operation " + opName + " taking " + std::to_string(out.args.size()) +
                             " argument" + (out.args.size() == 1 ? "" : "s"));
        for (const Json& a : out.args)
            if (a.is_string() && (a.get<std::string>() == "$name" || a.get<std::string>() == "$value")) out.substitutes = true;
        ev.AddBinding(std::move(out));
    }
    return ev;
}

// Writes each binding's source as it was read; code listeners have no JSON form and are left out.
Json ValueTraits<Event>::Write(const Event& e) {
    Json a = Json::array();
    for (const auto& b : e.bindings()) a.push_back(b.source);
    return a;
}

}  // namespace rifle
