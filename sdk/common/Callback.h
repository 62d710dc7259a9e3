#pragma once
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace sdk {

// A callback from a service. Tied to a receiver (a component, usually `this`), it is dropped once
// the receiver has been destroyed; a plain function is always called. Calls run inside the
// engine's exception barrier, so a throwing handler logs an exception line and the service goes on.
template <class... Args>
class Callback {
public:
    Callback() = default;
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Callback> &&
                                                std::is_invocable_v<F&, Args...>>>
    Callback(F fn) : fn_(std::move(fn)) {}
    Callback(const engine::Object* receiver, std::function<void(Args...)> fn)
        : receiverAlive_(receiver ? receiver->AliveFlag() : std::make_shared<bool>(false)),
          guarded_(true),
          fn_(std::move(fn)) {}

    // Whether calling it would reach anyone.
    bool IsLive() const { return fn_ && (!guarded_ || (receiverAlive_ && *receiverAlive_)); }
    explicit operator bool() const { return IsLive(); }

    void operator()(Args... args) const {
        if (!IsLive()) return;
        engine::Guarded([&] { fn_(args...); });
    }

private:
    std::shared_ptr<bool> receiverAlive_;
    bool guarded_ = false;
    std::function<void(Args...)> fn_;
};

}  // namespace sdk
