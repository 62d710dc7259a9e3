/*
 * Delivers one reply to those waiting on the shared state: listeners are stored until Complete
 * runs them, or called at once if it already has, while a routine waits on the done flag.
 */
#include "engine/net/HttpOperation.h"

#include "engine/core/Log.h"

namespace engine {

void HttpOperation::State::Complete(HttpResponse r) {
    // Only the first completion counts.
    if (done) return;
    done = true;
    response = std::move(r);
    // done is already true, so a listener added during the loop runs at once and is not stored.
    auto pending = std::move(listeners);
    listeners.clear();
    for (auto& l : pending) {
        if (l.receiverAlive && !*l.receiverAlive) continue;
        Guarded([&] { l.fn(response); });
    }
}

HttpOperation& HttpOperation::OnComplete(std::function<void(const HttpResponse&)> fn) {
    if (!state_ || !fn) return *this;
    if (state_->done) {
        Guarded([&] { fn(state_->response); });
    } else {
        state_->listeners.push_back({nullptr, std::move(fn)});
    }
    return *this;
}

HttpOperation& HttpOperation::OnComplete(const Object* receiver, std::function<void(const HttpResponse&)> fn) {
    if (!state_ || !fn || !receiver || !receiver->IsAlive()) return *this;
    if (state_->done) {
        Guarded([&] { fn(state_->response); });
    } else {
        state_->listeners.push_back({receiver->AliveFlag(), std::move(fn)});
    }
    return *this;
}

void HttpOperation::await_suspend(Routine::Handle h) const {
    // The captured copy keeps the state alive after this handle is gone.
    WaitUntil{[state = state_] { return state->done; }}.await_suspend(h);
}

}  // namespace engine
