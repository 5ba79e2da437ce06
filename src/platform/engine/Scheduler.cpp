/*
 * Fires delayed component calls and engine actions when they fall due, and steps coroutine
 * routines once their waits are over. Call data sits in reusable slots while a heap orders small
 * items that point at them; cancelling only marks the slot, and RunDue drops it when its item
 * comes up. A routine takes its first step inside Start and later ones from Tick, both through
 * Resume. The code being run may add or stop work itself, so cleanup waits until no loop or
 * running coroutine depends on it.
 */
#include "platform/engine/Scheduler.h"

#include <algorithm>

#include "platform/engine/Component.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeInfo.h"

namespace rifle {

// Reuses freed slots first. RunDue frees a slot only after popping its heap item, so no slot has
// two items at once.
std::uint32_t Scheduler::Allocate() {
    std::uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    slots_[slot] = Entry{};
    slots_[slot].free = false;
    return slot;
}

// seq_ breaks ties, so equal due times fire in the order they were pushed.
void Scheduler::Push(double due, std::uint32_t slot) { heap_.push(Item{due, seq_++, slot}); }

void Scheduler::Add(Component* target, const OperationInfo* op, double due, float period) {
    std::uint32_t slot = Allocate();
    Entry& e = slots_[slot];
    e.owner = target->handle();
    e.target = target;
    e.op = op;
    e.period = period;
    Push(due, slot);
}

// Sets no target or owner, so neither Cancel matches an action and RunDue runs it without an alive
// check.
void Scheduler::AddAction(double due, std::function<void()> action) {
    std::uint32_t slot = Allocate();
    slots_[slot].action = std::move(action);
    Push(due, slot);
}

void Scheduler::Cancel(const Component* target) {
    for (Entry& e : slots_)
        if (!e.free && e.target == target && e.owner == target->handle()) e.cancelled = true;
}

void Scheduler::Cancel(const Component* target, const std::string& operation) {
    for (Entry& e : slots_)
        if (!e.free && e.target == target && e.owner == target->handle() && e.op && e.op->name == operation)
            e.cancelled = true;
}

bool Scheduler::IsPending(const Component* target, const std::string& operation) const {
    for (const Entry& e : slots_)
        if (!e.free && !e.cancelled && e.target == target && e.owner == target->handle() && e.op &&
            e.op->name == operation)
            return true;
    return false;
}

void Scheduler::RunDue(double now) {
    // A call with a period shorter than the frame fires once per period
    // elapsed; the cap keeps a zero-ish period from hanging the frame.
    int budget = 100000;
    while (!heap_.empty() && heap_.top().due <= now && budget-- > 0) {
        Item item = heap_.top();
        heap_.pop();
        Entry& e = slots_[item.slot];
        bool keep = false;
        if (!e.cancelled) {
            if (e.action) {
                // Moved to a local because the action may add entries, which can move the slots
                // and leave e dangling.
                auto action = std::move(e.action);
                action();
            } else if (Object::IsAlive(e.owner)) {
                Component* target = e.target;
                const OperationInfo* op = e.op;
                // Decided before the call, so a repeating call that throws stays scheduled.
                keep = e.period > 0;
                try {
                    op->call(target, Json::array(), GlobalValueContext::Get());
                } catch (const std::exception& ex) {
                    Log::Error("Delayed call " + target->TypeName() + "." + op->name + " failed: " + ex.what());
                }
            }
        }
        // The call may have added entries and moved the slots.
        Entry& after = slots_[item.slot];
        if (keep && !after.cancelled && Object::IsAlive(after.owner)) {
            // Counts from the due time, not from now, so the rhythm doesn't drift: due 1.0, period
            // 0.5 and now 2.2 fire for 1.0, 1.5 and 2.0, then wait for 2.5.
            Push(item.due + after.period, item.slot);
        } else {
            after = Entry{};
            free_.push_back(item.slot);
        }
    }
}

// Slots and heap go together, since heap items index into slots_.
void Scheduler::Clear() {
    slots_.clear();
    free_.clear();
    heap_ = {};
}

// ---- routines ----

RoutineRunner::~RoutineRunner() { Clear(); }

void RoutineRunner::Clear() {
    for (auto& e : entries_)
        if (e->handle) {
            e->handle.destroy();
            e->handle = {};
        }
    entries_.clear();
}

// Takes the coroutine over from the caller and runs it to its first suspension, so it may already
// be over when the id is returned.
RoutineId RoutineRunner::Start(Component* owner, Routine routine, std::string name) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    h.promise().owner = owner;
    auto entry = std::make_unique<Entry>();
    entry->id = nextId_++;
    entry->handle = h;
    entry->owner = owner;
    entry->ownerHandle = owner->handle();
    entry->name = std::move(name);
    Entry* e = entry.get();
    entries_.push_back(std::move(entry));
    RoutineId id{e->id};
    Resume(*e);
    return id;
}

bool RoutineRunner::Resume(Entry& e) {
    e.running = true;
    e.handle.promise().wait = WaitState{};
    ++depth_;
    e.handle.resume();
    --depth_;
    e.running = false;
    if (e.handle.promise().exception) {
        try {
            std::rethrow_exception(e.handle.promise().exception);
        } catch (const std::exception& ex) {
            Log::Error("Routine " + (e.name.empty() ? std::string("(unnamed)") : e.name) + " on " +
                       (Object::IsAlive(e.ownerHandle) ? e.owner->name() : std::string("?")) + " failed: " + ex.what());
        } catch (...) {
            Log::Error("Routine " + e.name + " failed");
        }
        Finish(e);
        return false;
    }
    // A stop asked for during the step was only noted; with running now false, Finish can destroy
    // the frame.
    if (e.stopped || e.handle.done()) {
        Finish(e);
        return false;
    }
    return true;
}

// A coroutine may be destroyed only while suspended, so a routine that stops itself is just marked
// here and Resume finishes it.
void RoutineRunner::Finish(Entry& e) {
    if (e.running) {
        e.stopped = true;  // destroyed once it suspends
        return;
    }
    if (e.handle) {
        e.handle.destroy();
        e.handle = {};
    }
    e.stopped = true;
    dirty_ = true;
}

void RoutineRunner::Stop(RoutineId id) {
    for (auto& e : entries_)
        if (e->id == id.value && !e->stopped) Finish(*e);
}

void RoutineRunner::StopAll(const Component* owner) {
    for (auto& e : entries_)
        if (e->owner == owner && e->ownerHandle == owner->handle() && !e->stopped) Finish(*e);
}

void RoutineRunner::StopNamed(const Component* owner, const std::string& name) {
    for (auto& e : entries_)
        if (e->owner == owner && e->ownerHandle == owner->handle() && e->name == name && !e->stopped) Finish(*e);
}

// An id not found counts as over, so a wait on a finished routine ends even after Compact has
// erased it.
bool RoutineRunner::IsRunning(RoutineId id) const {
    for (const auto& e : entries_)
        if (e->id == id.value) return !e->stopped;
    return false;
}

bool RoutineRunner::Ready(const Entry& e) const {
    const WaitState& w = e.handle.promise().wait;
    switch (w.kind) {
        case WaitKind::None: return true;
        case WaitKind::Seconds: return Time::time >= w.until;
        case WaitKind::Realtime: return Time::unscaledTime >= w.until;
        // Strictly later: a wait holding frame 10 is ready at frame 11.
        case WaitKind::Frame: return Time::frameCount > w.frame;
        case WaitKind::Routine: return !IsRunning(RoutineId{w.routine});
        case WaitKind::Condition: return w.condition ? w.condition() : true;
    }
    return true;
}

void RoutineRunner::Tick() {
    // Routines started during this loop had their first step in Start, so they wait for the next
    // Tick.
    std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry& e = *entries_[i];
        if (e.stopped || !e.handle) continue;
        if (!Object::IsAlive(e.ownerHandle)) {
            Finish(e);
            continue;
        }
        bool ready = false;
        try {
            ready = Ready(e);
        } catch (const std::exception& ex) {
            Log::Error("Routine " + e.name + " wait condition failed: " + ex.what());
            Finish(e);
            continue;
        }
        if (ready) Resume(e);
    }
    // Erasing during a nested resume would shift entries under an outer loop, so it waits for
    // depth 0.
    if (dirty_ && depth_ == 0) Compact();
}

void RoutineRunner::Compact() {
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->stopped && !e->running && !e->handle; });
    dirty_ = false;
}

}  // namespace rifle
