#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

using UiListenerToken = std::uint64_t;

// The event of an interface control (a click, a value change). Listeners bound by the scene are
// kept apart from listeners added by code at run time: RemoveAllListeners() removes only the
// run-time ones, as the scene's bindings are part of the authored data. Invoke() calls the scene's
// listeners first, then the run-time ones, each guarded, on a snapshot (a listener may remove
// itself or add others).
template <class... Args>
class UiEvent {
public:
    // A binding authored in the scene; the name is for log lines only.
    void AddPersistentListener(std::function<void(Args...)> fn, std::string name = {}) {
        persistent_.push_back(std::make_shared<Entry>(Entry{++nextToken_, std::move(fn), std::move(name)}));
    }
    UiListenerToken AddListener(std::function<void(Args...)> fn) {
        runtime_.push_back(std::make_shared<Entry>(Entry{++nextToken_, std::move(fn), {}}));
        return runtime_.back()->token;
    }
    bool RemoveListener(UiListenerToken token) {
        for (auto it = runtime_.begin(); it != runtime_.end(); ++it) {
            if ((*it)->token == token) {
                (*it)->removed = true;
                runtime_.erase(it);
                return true;
            }
        }
        return false;
    }
    void RemoveAllListeners() {
        for (auto& e : runtime_) e->removed = true;
        runtime_.clear();
    }
    int GetPersistentEventCount() const { return static_cast<int>(persistent_.size()); }
    int GetRuntimeListenerCount() const { return static_cast<int>(runtime_.size()); }

    void Invoke(Args... args) const {
        if (persistent_.empty() && runtime_.empty()) return;
        std::vector<std::shared_ptr<Entry>> snapshot = persistent_;
        snapshot.insert(snapshot.end(), runtime_.begin(), runtime_.end());
        for (const auto& e : snapshot) {
            if (e->removed) continue;
            Guarded([&] { e->fn(args...); });
        }
    }

private:
    struct Entry {
        UiListenerToken token = 0;
        std::function<void(Args...)> fn;
        std::string name;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Entry>> persistent_;
    std::vector<std::shared_ptr<Entry>> runtime_;
    UiListenerToken nextToken_ = 0;
};

} // namespace engine
