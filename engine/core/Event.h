#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Guarded.h"
#include "engine/core/Subscription.h"

namespace engine {

// A list of handlers. Subscribe returns the handler's Subscription, which removes it when it ends.
// Raise works on a snapshot, so a handler may subscribe or unsubscribe (itself or others) while the
// event is raised; a handler removed during a raise is not called later in that raise. One throwing
// handler does not stop the others. An event destroyed during its own raise calls no further
// handlers.
template <class... Args>
class Event {
public:
    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ~Event() { list_->Clear(); }

    Subscription Subscribe(std::function<void(Args...)> fn) {
        auto entry = std::make_shared<Entry>();
        entry->token = ++list_->nextToken;
        entry->fn = std::move(fn);
        list_->handlers.push_back(entry);
        return Subscription(list_, entry->token);
    }
    void Clear() { list_->Clear(); }
    std::size_t Count() const { return list_->handlers.size(); }
    // False when no handler was subscribed: an owner that tells nobody may want to say so.
    bool Raise(Args... args) const;

private:
    struct Entry {
        EventToken token = 0;
        std::function<void(Args...)> fn;
        bool removed = false;
    };
    struct List final : detail::HandlerList {
        std::vector<std::shared_ptr<Entry>> handlers;
        EventToken nextToken = 0;

        void Remove(EventToken token) override {
            for (auto it = handlers.begin(); it != handlers.end(); ++it) {
                if ((*it)->token == token) {
                    // The entry dies after the list is consistent again: its handler may own
                    // subscriptions that remove themselves from this list as they end.
                    std::shared_ptr<Entry> gone = std::move(*it);
                    gone->removed = true;
                    handlers.erase(it);
                    return;
                }
            }
        }
        void Clear() {
            auto gone = std::move(handlers);
            handlers.clear();
            for (auto& h : gone) h->removed = true;
        }
    };
    std::shared_ptr<List> list_ = std::make_shared<List>();
};

template <class... Args>
bool Event<Args...>::Raise(Args... args) const {
    if (list_->handlers.empty()) return false;
    const auto snapshot = list_->handlers;
    for (const auto& h : snapshot) {
        if (h->removed) continue;
        Guarded([&] { h->fn(args...); });
    }
    return true;
}

}  // namespace engine
