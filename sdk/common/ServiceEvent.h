#pragma once
#include <functional>
#include <utility>

#include "engine/core/Event.h"
#include "sdk/common/Callback.h"

namespace sdk {

// An event of a service (an ad loaded, the SDK initialised...). A handler tied to a receiver is
// skipped once the receiver is destroyed, so a component that forgot to unsubscribe is safe.
template <class... Args>
class ServiceEvent {
public:
    engine::Subscription Subscribe(const engine::Object* receiver, std::function<void(Args...)> fn) {
        return event_.Subscribe([cb = Callback<Args...>(receiver, std::move(fn))](Args... args) { cb(args...); });
    }
    engine::Subscription Subscribe(std::function<void(Args...)> fn) {
        return event_.Subscribe([cb = Callback<Args...>(std::move(fn))](Args... args) { cb(args...); });
    }
    std::size_t Count() const { return event_.Count(); }
    void Raise(Args... args) const { event_.Raise(args...); }

private:
    engine::Event<Args...> event_;
};

}  // namespace sdk
