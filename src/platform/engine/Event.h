#pragma once
// A designer-wired event: a list of bound operations (from scene files) and
// code listeners. A binding's arguments may say "$name" (the sending
// object's name) or "$value" (the value the event carries, e.g. a slider's).
//
//   "onClick": [{"target": "/Mission", "component": "GamePlay",
//                "operation": "BtnClick", "arg": "$name"}]

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/Value.h"

namespace rifle {

class GameObject;
class TypeDesc;
struct OperationInfo;

class Event {
public:
    struct Binding {
        Ref<GameObject> target;
        const TypeDesc* component = nullptr;
        const OperationInfo* operation = nullptr;
        Json args = Json::array();
        bool substitutes = false;  // an argument says "$name" or "$value"
        Json source;  // the binding as written, for Write()
    };

    const std::vector<Binding>& bindings() const;
    void AddBinding(Binding b) { Mutable().bindings.push_back(std::move(b)); }
    void AddListener(std::function<void()> f) {
        Mutable().listeners.push_back([f = std::move(f)](const Json&) { f(); });
    }
    void AddValueListener(std::function<void(const Json&)> f) { Mutable().listeners.push_back(std::move(f)); }
    void RemoveAllListeners() {
        if (state_ && !state_->listeners.empty()) Mutable().listeners.clear();
    }
    size_t ListenerCount() const { return state_ ? state_->listeners.size() + state_->bindings.size() : 0; }

    // Runs every binding (logging, not throwing, what fails) and listener.
    // A handler may rewire or clear this event, or copy it: the call goes on
    // with the bindings it started with, and the change counts from the
    // next call. Nothing is copied unless a handler changes the event.
    void Invoke(const GameObject* sender, const Json& value = nullptr) const;

private:
    struct State {
        std::vector<Binding> bindings;
        std::vector<std::function<void(const Json&)>> listeners;
    };
    // Copy-on-write: a running Invoke (or a copy of the event) shares the state.
    State& Mutable();
    std::shared_ptr<State> state_;
};

template <>
struct ValueTraits<Event> {
    static Event Read(const Json& j, const ValueContext& ctx);
    static Json Write(const Event& e);
    static std::string Name() { return "event"; }
};

}  // namespace rifle
