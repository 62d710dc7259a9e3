#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Routine.h"
#include "sdk/common/Callback.h"

namespace sdk {

// The result of a task that has no value.
struct Unit {};

// An asynchronous service operation. The service completes it on the main thread; continuations
// run there too (also for services whose own SDK would answer on a worker thread). Copies share
// one operation.
//
// In a routine:  auto fetch = config.FetchAsync(0); co_await fetch; if (fetch.IsFaulted()) ...
// With a receiver: task.ContinueWith(this, [this](const Task<T>& t) { ... });
template <class T>
class Task {
public:
    // A task that the service completes later.
    Task() : state_(std::make_shared<State>()) {}
    static Task FromResult(T value) {
        Task t;
        t.SetResult(std::move(value));
        return t;
    }
    static Task FromError(std::string error) {
        Task t;
        t.SetError(std::move(error));
        return t;
    }

    bool IsCompleted() const { return state_->done; }
    bool IsFaulted() const { return state_->done && state_->error.has_value(); }
    bool IsCompletedSuccessfully() const { return state_->done && !state_->error; }
    // Valid once completed successfully.
    const T& Result() const { return *state_->result; }
    // The failure's text; empty unless faulted.
    const std::string& Error() const {
        static const std::string none;
        return state_->error ? *state_->error : none;
    }

    // Completion (service side). The first completion wins.
    void SetResult(T value) {
        if (state_->done) return;
        state_->result = std::move(value);
        Finish();
    }
    void SetError(std::string error) {
        if (state_->done) return;
        state_->error = std::move(error);
        Finish();
    }

    // Runs when the task completes (at once when it already has), unless the receiver is gone.
    const Task& ContinueWith(Callback<const Task&> continuation) const {
        if (state_->done) {
            continuation(*this);
        } else {
            state_->continuations.push_back(std::move(continuation));
        }
        return *this;
    }
    const Task& ContinueWith(const engine::Object* receiver, std::function<void(const Task&)> fn) const {
        return ContinueWith(Callback<const Task&>(receiver, std::move(fn)));
    }

    bool await_ready() const noexcept { return state_->done; }
    void await_suspend(engine::Routine::Handle h) const {
        engine::WaitUntil{[s = state_] { return s->done; }}.await_suspend(h);
    }
    Task await_resume() const { return *this; }

private:
    struct State {
        bool done = false;
        std::optional<T> result;
        std::optional<std::string> error;
        std::vector<Callback<const Task&>> continuations;
    };
    void Finish() {
        state_->done = true;
        auto pending = std::move(state_->continuations);
        state_->continuations.clear();
        for (auto& c : pending) c(*this);
    }
    std::shared_ptr<State> state_;
};

}  // namespace sdk
