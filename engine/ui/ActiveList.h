#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

// The enabled components of one kind, in the order they were first enabled; destroyed ones drop
// out by themselves (the handles read as null).
template <class T>
class ActiveList {
public:
    void Add(T* item) {
        Prune();
        if (std::find(items_.begin(), items_.end(), Ref<T>(item)) == items_.end()) items_.emplace_back(item);
    }
    void Remove(T* item) {
        std::erase_if(items_, [item](const Ref<T>& r) { return !r || r.get() == item; });
    }
    // Fills `out` (kept by the caller, so that a frame allocates nothing).
    void Live(std::vector<T*>& out) {
        Prune();
        out.clear();
        for (const auto& r : items_)
            if (r->isActiveAndEnabled()) out.push_back(r.get());
    }

private:
    void Prune() {
        std::erase_if(items_, [](const Ref<T>& r) { return !r; });
    }
    std::vector<Ref<T>> items_;
};

} // namespace engine
