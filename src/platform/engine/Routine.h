#pragma once
// Stepwise routines: C++20 coroutines owned by a component.
//
//   Routine Blink::Run() {
//       while (true) {
//           light->enabled = !light->enabled;
//           co_await WaitForSeconds(0.5f);       // scaled game time
//       }
//   }
//   StartCoroutine(Run());
//
// A routine runs at once up to its first wait, then is resumed by the engine
// once a frame, after the delayed calls, when its wait is over. It stops when
// its object is deactivated or destroyed, or when StopCoroutine says so.
// Take coroutine parameters by value: a reference parameter bound to a
// temporary dangles after the first wait.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <utility>

namespace rifle {

class Component;

enum class WaitKind { None, Seconds, Realtime, Frame, Routine, Condition };

struct WaitState {
    WaitKind kind = WaitKind::None;
    double until = 0;          // Seconds: game time; Realtime: unscaled time
    long long frame = 0;       // Frame: resume in a later frame than this
    std::uint64_t routine = 0; // Routine: resume once this one has ended
    std::function<bool()> condition;
};

// Identifies a started routine; 0 is none. Awaitable: waits for it to end.
struct RoutineId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const RoutineId&) const = default;
};

class Routine {
public:
    struct promise_type {
        WaitState wait;
        Component* owner = nullptr;
        std::exception_ptr exception;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { exception = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;

    Handle Release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return static_cast<bool>(handle_); }

private:
    Handle handle_;
};

// Waits. Each applies to the routine that awaits it.
struct WaitForSeconds {
    float seconds = 0;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    float seconds = 0;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// co_await on a started routine's id: wait until it has ended.
struct RoutineIdAwaiter {
    RoutineId id;
    bool await_ready() const;
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
inline RoutineIdAwaiter operator co_await(RoutineId id) { return {id}; }

// co_await on a routine value: start it on the same component and wait for it.
struct NestedRoutineAwaiter {
    Routine routine;
    RoutineId id;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
inline NestedRoutineAwaiter operator co_await(Routine&& r) { return {std::move(r), {}}; }

}  // namespace rifle
