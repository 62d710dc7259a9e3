#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

namespace engine {

class Component;
struct RoutineState;

// A timed routine: a C++20 coroutine started on a component with StartCoroutine. Inside it:
//   co_await NextFrame{};                 one frame (advances even at time scale 0)
//   co_await WaitForSeconds{s};           scaled seconds (stand still at time scale 0)
//   co_await WaitForSecondsRealtime{s};   real seconds
//   co_await WaitUntil{[&]{ return ...; }};
//   co_await otherHandle;                 until another routine ends
//   co_await SomeRoutine();               runs it as a child and waits for it
class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        std::exception_ptr error;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

    // Awaiting a routine starts it as a child of the awaiting routine's owner.
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Handle awaiting);
    void await_resume() const noexcept {}

private:
    Handle handle_;
};

// A handle to a started routine; empty once it ended or was stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    std::shared_ptr<RoutineState> lock() const { return state_.lock(); }

    bool await_ready() const noexcept { return !IsRunning(); }
    bool await_suspend(Routine::Handle awaiting);
    void await_resume() const noexcept {}

private:
    std::weak_ptr<RoutineState> state_;
};

enum class RoutineWait { None, Frame, Scaled, Realtime, Until, Routine };

struct RoutineState {
    Component* owner = nullptr;
    std::shared_ptr<bool> ownerAlive;
    Routine::Handle handle;
    RoutineWait wait = RoutineWait::None;
    double until = 0;
    std::int64_t suspendFrame = 0;
    std::function<bool()> condition;
    std::weak_ptr<RoutineState> waitingFor;
    bool running = false;
    bool stopRequested = false;
    bool done = false;
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

}  // namespace engine
