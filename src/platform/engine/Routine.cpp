/*
 * Turns a co_await into a wait record in the suspended routine's promise: a time to reach, a frame
 * to pass, a condition, or another routine's id. Deadlines are absolute, so seconds are added to
 * the matching clock at the moment of suspension.
 */
#include "platform/engine/Routine.h"

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scheduler.h"
#include "platform/engine/Time.h"

namespace rifle {

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    h.promise().wait = WaitState{WaitKind::Seconds, Time::time + seconds, 0, 0, {}};
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    h.promise().wait = WaitState{WaitKind::Realtime, Time::unscaledTime + seconds, 0, 0, {}};
}

void NextFrame::await_suspend(Routine::Handle h) const {
    h.promise().wait = WaitState{WaitKind::Frame, 0, Time::frameCount, 0, {}};
}

void WaitUntil::await_suspend(Routine::Handle h) const {
    h.promise().wait = WaitState{WaitKind::Condition, 0, 0, 0, condition};
}

bool RoutineIdAwaiter::await_ready() const {
    return !id || !Engine::Get().routines().IsRunning(id);
}

void RoutineIdAwaiter::await_suspend(Routine::Handle h) const {
    h.promise().wait = WaitState{WaitKind::Routine, 0, 0, id.value, {}};
}

// Returning false resumes the awaiting routine at once. Without an owner the nested routine is
// never started. Starting it may also finish it, so the wait is recorded only if it is still
// running.
bool NestedRoutineAwaiter::await_suspend(Routine::Handle h) {
    Component* owner = h.promise().owner;
    if (!owner) return false;
    id = owner->StartCoroutine(std::move(routine));
    if (!id || !Engine::Get().routines().IsRunning(id)) return false;  // already over: carry on
    h.promise().wait = WaitState{WaitKind::Routine, 0, 0, id.value, {}};
    return true;
}

}  // namespace rifle
