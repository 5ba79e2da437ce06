#pragma once
// A designer-wired event: a list of bound operations (from scene files) and
// code listeners. A binding's arguments may say "$name" (the sending
// object's name) or "$value" (the value the event carries, e.g. a slider's).
//
//   "onClick": [{"target": "/Mission", "component": "GamePlay",
//                "operation": "BtnClick", "arg": "$name"}]

#include <functional>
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
        Json source;  // the binding as written, for Write()
    };

    std::vector<Binding> bindings;

    void AddListener(std::function<void()> f) { listeners_.push_back([f = std::move(f)](const Json&) { f(); }); }
    void AddValueListener(std::function<void(const Json&)> f) { listeners_.push_back(std::move(f)); }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t ListenerCount() const { return listeners_.size() + bindings.size(); }

    // Runs every binding (logging, not throwing, what fails) and listener.
    void Invoke(const GameObject* sender, const Json& value = nullptr) const;

private:
    std::vector<std::function<void(const Json&)>> listeners_;
};

template <>
struct ValueTraits<Event> {
    static Event Read(const Json& j, const ValueContext& ctx);
    static Json Write(const Event& e);
    static std::string Name() { return "event"; }
};

}  // namespace rifle
