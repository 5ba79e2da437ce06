#pragma once
// Delayed calls by operation name, and delayed engine actions (a destroy
// after a delay). Due times are game time, so nothing fires while paused.

#include <cstdint>
#include <functional>
#include <queue>
#include <string>
#include <vector>

#include <memory>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace rifle {

class Component;
struct OperationInfo;

class Scheduler {
public:
    void Add(Component* target, const OperationInfo* op, double due, float period);
    void AddAction(double due, std::function<void()> action);
    void Cancel(const Component* target);
    void Cancel(const Component* target, const std::string& operation);
    bool IsPending(const Component* target, const std::string& operation) const;
    // Fires everything due at or before `now`, oldest first.
    void RunDue(double now);
    std::size_t PendingCount() const { return heap_.size(); }
    void Clear();

private:
    struct Entry {
        Handle owner;
        Component* target = nullptr;
        const OperationInfo* op = nullptr;
        std::function<void()> action;
        float period = 0;
        bool cancelled = false;
        bool free = true;
    };
    struct Item {
        double due;
        std::uint64_t seq;
        std::uint32_t slot;
        bool operator>(const Item& o) const { return due != o.due ? due > o.due : seq > o.seq; }
    };
    std::uint32_t Allocate();
    void Push(double due, std::uint32_t slot);

    std::vector<Entry> slots_;
    std::vector<std::uint32_t> free_;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> heap_;
    std::uint64_t seq_ = 0;
};

// Runs the routines of every component.
class RoutineRunner {
public:
    ~RoutineRunner();
    RoutineId Start(Component* owner, Routine routine, std::string name);
    void Stop(RoutineId id);
    void StopAll(const Component* owner);
    void StopNamed(const Component* owner, const std::string& name);
    bool IsRunning(RoutineId id) const;
    // Resumes every routine whose wait is over.
    void Tick();
    std::size_t Count() const { return entries_.size(); }
    void Clear();

private:
    struct Entry {
        std::uint64_t id = 0;
        Routine::Handle handle;
        Component* owner = nullptr;
        Handle ownerHandle;
        std::string name;
        bool running = false;
        bool stopped = false;
    };
    bool Ready(const Entry& e) const;
    // Resumes once; false when the routine is over (and destroyed).
    bool Resume(Entry& e);
    void Finish(Entry& e);
    void Compact();

    std::vector<std::unique_ptr<Entry>> entries_;
    std::uint64_t nextId_ = 1;
    int depth_ = 0;
    bool dirty_ = false;
};

}  // namespace rifle
