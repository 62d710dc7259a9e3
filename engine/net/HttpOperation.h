#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/net/HttpResponse.h"

namespace engine {

// A handle to one exchange started with HttpClient. Copies share the exchange.
//
// In a routine:   HttpResponse r = co_await client.Send(request);
// With a receiver: client.Send(request).OnComplete(this, [this](const HttpResponse& r) { ... });
// A completion whose receiver was destroyed before the reply came is dropped without touching it;
// a routine waiting for the reply stops with its component, so it never sees the reply either.
class HttpOperation {
public:
    struct State {
        struct Listener {
            std::shared_ptr<bool> receiverAlive;  // null: not tied to an object
            std::function<void(const HttpResponse&)> fn;
        };
        bool done = false;
        HttpResponse response;
        std::vector<Listener> listeners;

        // Marks the exchange done and calls the listeners whose receivers are alive.
        void Complete(HttpResponse r);
    };

    HttpOperation() = default;
    explicit HttpOperation(std::shared_ptr<State> state) : state_(std::move(state)) {}

    bool IsValid() const { return static_cast<bool>(state_); }
    bool IsDone() const { return state_ && state_->done; }
    // Valid once IsDone().
    const HttpResponse& Response() const { return state_->response; }

    // Called on the main thread when the reply comes (at once when it already came).
    HttpOperation& OnComplete(std::function<void(const HttpResponse&)> fn);
    // The same, but only while receiver is alive.
    HttpOperation& OnComplete(const Object* receiver, std::function<void(const HttpResponse&)> fn);

    bool await_ready() const noexcept { return !state_ || state_->done; }
    void await_suspend(Routine::Handle h) const;
    HttpResponse await_resume() const { return state_ ? state_->response : HttpResponse{}; }

private:
    std::shared_ptr<State> state_;
};

}  // namespace engine
