#pragma once
#include <cstdint>
#include <memory>

namespace engine {

using EventToken = std::uint64_t;

namespace detail {
// What a subscription needs of its event: the event's handler list, shared with the
// subscriptions only weakly, so that either side may go first.
class HandlerList {
public:
    virtual ~HandlerList() = default;
    virtual void Remove(EventToken token) = 0;
};
}  // namespace detail

// One handler's place in an event. Move-only; the handler is removed when the subscription is
// destroyed, reset or assigned over. Harmless if the event is gone first. Discarding the result of
// Subscribe would remove the handler at once, so the compiler warns about it.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::HandlerList> list, EventToken token) : list_(std::move(list)), token_(token) {}
    Subscription(Subscription&& other) noexcept : list_(std::move(other.list_)), token_(other.token_) { other.token_ = 0; }
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            list_ = std::move(other.list_);
            token_ = other.token_;
            other.token_ = 0;
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    // Removes the handler now (also from a raise in progress: it is not called later in it).
    void Reset() {
        const EventToken token = token_;
        token_ = 0;
        if (auto list = list_.lock(); list && token != 0) list->Remove(token);
        list_.reset();
    }
    // True while the handler is subscribed to an event that still exists.
    bool Active() const { return token_ != 0 && !list_.expired(); }
    explicit operator bool() const { return Active(); }

private:
    std::weak_ptr<detail::HandlerList> list_;
    EventToken token_ = 0;
};

}  // namespace engine
