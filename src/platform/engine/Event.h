#pragma once
// A designer-wired event: a list of bound operations (from scene files) and
// code listeners. A binding's arguments may say "$name" (the sending
// object's name) or "$value" (the value the event carries, e.g. a slider's).
//
//   "onClick": [{"target": "/Mission", "component": "GamePlay",
//                "operation": "BtnClick", "arg": "$name"}]

#include <cstdint>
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
    // Each returns an id that RemoveListener takes (ids are never reused).
    std::uint64_t AddListener(std::function<void()> f) {
        return AddValueListener([f = std::move(f)](const Json&) { f(); });
    }
    std::uint64_t AddValueListener(std::function<void(const Json&)> f) {
        State& s = Mutable();
        s.listeners.push_back(std::move(f));
        s.listenerIds.push_back(++nextListenerId_);
        return nextListenerId_;
    }
    // Removes one code listener; bindings from the scene stay.
    void RemoveListener(std::uint64_t id);
    void RemoveAllListeners() {
        if (state_ && !state_->listeners.empty()) {
            Mutable().listeners.clear();
            Mutable().listenerIds.clear();
        }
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
        std::vector<std::uint64_t> listenerIds;  // beside listeners
    };
    // Copy-on-write: a running Invoke (or a copy of the event) shares the state.
    State& Mutable();
    std::shared_ptr<State> state_;
    static inline std::uint64_t nextListenerId_ = 0;
};

template <>
struct ValueTraits<Event> {
    static Event Read(const Json& j, const ValueContext& ctx);
    static Json Write(const Event& e);
    static std::string Name() { return "event"; }
};

}  // namespace rifle
