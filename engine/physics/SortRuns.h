#pragma once
// Internal to engine/physics.
#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine {

// Sorts a sequence that is mostly a few sorted runs (a step's finds: each kept query gives one) by
// merging the runs, or with std::sort when there are more than `maxRuns`. With a strict total
// order `less`, the result is std::sort's. `starts` and `scratch` are kept by the caller, so that a
// step allocates nothing.
template <class T, class Less>
void SortRuns(std::vector<T>& v, Less less, std::vector<std::size_t>& starts, std::vector<T>& scratch,
              std::size_t maxRuns = 8) {
    starts.clear();
    for (std::size_t i = 0; i < v.size(); ++i)
        if (i == 0 || less(v[i], v[i - 1])) starts.push_back(i);
    if (starts.size() <= 1) return;
    if (starts.size() > maxRuns) {
        std::sort(v.begin(), v.end(), less);
        return;
    }
    // Each run merged into the sorted runs before it.
    starts.push_back(v.size());
    for (std::size_t r = 1; r + 1 < starts.size(); ++r) {
        const auto mid = static_cast<std::ptrdiff_t>(starts[r]), end = static_cast<std::ptrdiff_t>(starts[r + 1]);
        scratch.assign(v.begin(), v.begin() + end);
        std::merge(scratch.begin(), scratch.begin() + mid, scratch.begin() + mid, scratch.end(), v.begin(), less);
    }
}

}  // namespace engine
