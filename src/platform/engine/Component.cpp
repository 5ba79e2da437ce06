/*
 * Connects a component to its object and to the engine's services. Name, tag and transform are
 * read from the owning object, delayed calls go to the scheduler and coroutines to the routine
 * runner, and operations given by name are looked up in the registered type. The methods that
 * start something refuse on a destroyed component, while those that cancel or stop simply pass the
 * request on. Refused starts do not throw: the coroutine ones log and return an empty id.
 */
#include "platform/engine/Component.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scheduler.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeInfo.h"

namespace rifle {

// This and the accessors below read gameObject_ without a test. It is null until the component is
// attached, so they must not be called from a constructor.
Transform* Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name; }
const std::string& Component::tag() const { return gameObject_->tag; }
bool Component::CompareTag(std::string_view t) const { return gameObject_->tag == t; }

const std::string& Component::TypeName() const {
    // Static because a reference is returned; a local string would be gone by the time the caller
    // read it.
    static const std::string unknown = "(unregistered)";
    return type_ ? type_->name : unknown;
}

void Component::SetEnabled(bool on) {
    // Setting the same value again is dropped, so the engine hears only of real changes.
    if (enabled_ == on || destroyed_) return;
    // Stored before the engine is told, so whatever runs inside that call already sees the new
    // value.
    enabled_ = on;
    Engine::Get().OnComponentEnabledChanged(this);
}

bool Component::isActiveAndEnabled() const {
    return !destroyed_ && enabled_ && gameObject_->activeInHierarchy();
}

namespace {
// Finds an operation that takes no arguments, the only kind a delayed call can run. On failure it
// logs under the caller's name, given in what, and returns null, so callers just skip the
// scheduling.
const OperationInfo* FindOp(const Component* c, const std::string& operation, const char* what) {
    const OperationInfo* op = c->type() ? c->type()->FindOperation(operation, 0) : nullptr;
    if (!op)
        Log::Error(std::string(what) + ": " + c->TypeName() + " has no operation " + operation +
                   " without arguments (on " + c->name() + ")");
    return op;
}
}  // namespace

void Component::Invoke(const std::string& operation, float delay) {
    if (destroyed_) return;
    // The scheduler gets a due time, not a delay: at time 10 a delay of 2 gives 12. The last
    // argument is the period, and 0 stands for a single call.
    if (const OperationInfo* op = FindOp(this, operation, "Invoke"))
        Engine::Get().scheduler().Add(this, op, Time::time + delay, 0);
}

void Component::InvokeRepeating(const std::string& operation, float delay, float period) {
    if (destroyed_) return;
    // A period of 0 is what Invoke passes for a single call, so it cannot also mean a repeat.
    if (period <= 0) {
        Log::Error("InvokeRepeating " + operation + ": the period must be above 0");
        return;
    }
    // The first call waits for delay, not for period: at time 10, delay 1 and period 0.5 make it
    // due at 11.
    if (const OperationInfo* op = FindOp(this, operation, "InvokeRepeating"))
        Engine::Get().scheduler().Add(this, op, Time::time + delay, period);
}

void Component::CancelInvoke() { Engine::Get().scheduler().Cancel(this); }
void Component::CancelInvoke(const std::string& operation) { Engine::Get().scheduler().Cancel(this, operation); }
bool Component::IsInvoking(const std::string& operation) const {
    return Engine::Get().scheduler().IsPending(this, operation);
}

RoutineId Component::StartCoroutine(Routine routine) {
    // Unlike Invoke, a coroutine needs its object active in the hierarchy. The component's own
    // enabled flag is not looked at, so a disabled one can still start routines.
    if (destroyed_ || !gameObject_->activeInHierarchy()) {
        Log::Error("Routine could not be started because " + gameObject_->name + " is inactive");
        return {};
    }
    return Engine::Get().routines().Start(this, std::move(routine), "");
}

RoutineId Component::StartCoroutine(const std::string& operation) {
    // FindOp is not used here because the operation must also return a routine; both failures
    // share one message.
    const OperationInfo* op = type_ ? type_->FindOperation(operation, 0) : nullptr;
    if (!op || !op->returnsRoutine) {
        Log::Error("StartCoroutine: " + TypeName() + " has no routine " + operation);
        return {};
    }
    // Tested before makeRoutine, so none of the operation's code runs for an inactive object.
    if (destroyed_ || !gameObject_->activeInHierarchy()) {
        Log::Error("Routine " + operation + " could not be started because " + gameObject_->name + " is inactive");
        return {};
    }
    // Named, so StopCoroutine(name) finds it; the id goes to the starter.
    Routine routine;
    // Making the routine can throw; the error is logged here and the caller gets an empty id, as
    // with the other refusals.
    try {
        routine = op->makeRoutine(this, Json::array(), GlobalValueContext::Get());
    } catch (const std::exception& e) {
        Log::Error("StartCoroutine " + TypeName() + "." + operation + " failed: " + e.what());
        return {};
    }
    return Engine::Get().routines().Start(this, std::move(routine), operation);
}

void Component::StopCoroutine(RoutineId id) { Engine::Get().routines().Stop(id); }
void Component::StopCoroutine(const std::string& operation) { Engine::Get().routines().StopNamed(this, operation); }
void Component::StopAllCoroutines() { Engine::Get().routines().StopAll(this); }

}  // namespace rifle
