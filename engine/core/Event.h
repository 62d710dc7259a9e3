#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Guarded.h"

namespace engine {

using EventToken = std::uint64_t;

// A list of handlers. Raise works on a snapshot, so a handler may subscribe or unsubscribe
// (itself or others) while the event is raised; a handler removed during a raise is not called
// later in that raise. One throwing handler does not stop the others.
template <class... Args>
class Event {
public:
    EventToken Subscribe(std::function<void(Args...)> fn) {
        auto entry = std::make_shared<Entry>();
        entry->token = ++nextToken_;
        entry->fn = std::move(fn);
        handlers_.push_back(entry);
        return entry->token;
    }
    bool Unsubscribe(EventToken token) {
        for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
            if ((*it)->token == token) {
                (*it)->removed = true;
                handlers_.erase(it);
                return true;
            }
        }
        return false;
    }
    void Clear() {
        for (auto& h : handlers_) h->removed = true;
        handlers_.clear();
    }
    std::size_t Count() const { return handlers_.size(); }
    void Raise(Args... args) const;

private:
    struct Entry {
        EventToken token = 0;
        std::function<void(Args...)> fn;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Entry>> handlers_;
    EventToken nextToken_ = 0;
};

template <class... Args>
void Event<Args...>::Raise(Args... args) const {
    if (handlers_.empty()) return;
    const auto snapshot = handlers_;
    for (const auto& h : snapshot) {
        if (h->removed) continue;
        Guarded([&] { h->fn(args...); });
    }
}

}  // namespace engine
