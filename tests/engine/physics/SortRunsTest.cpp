// Merging sorted runs must give what a full sort gives, however many runs there are.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "engine/physics/SortRuns.h"

namespace {

using Item = std::pair<int, int>;  // a key with repeats, then a unique index: a total order

TEST(SortRuns, GivesTheFullSortsSequence) {
    std::mt19937 rng(5);
    std::vector<std::size_t> starts;
    std::vector<Item> scratch;
    const auto less = [](const Item& x, const Item& y) { return x < y; };
    for (int round = 0; round < 400; ++round) {
        const int runs = round % 14;  // none, one, a few, and more than are merged
        std::vector<Item> v;
        int index = 0;
        for (int r = 0; r < runs; ++r) {
            std::vector<int> keys(std::uniform_int_distribution<int>(0, 12)(rng));
            for (int& k : keys) k = std::uniform_int_distribution<int>(0, 20)(rng);
            std::sort(keys.begin(), keys.end());
            for (int k : keys) v.emplace_back(k, index++);
        }
        std::shuffle(v.begin(), v.end(), rng);
        if (round % 2 == 0) {
            // Indices rise along each run, as finds do: sorted runs of the shuffled items.
            std::vector<Item> rebuilt;
            for (std::size_t at = 0; at < v.size();) {
                const std::size_t n = std::min<std::size_t>(v.size() - at, 1 + rng() % 9);
                std::vector<Item> run(v.begin() + static_cast<std::ptrdiff_t>(at), v.begin() + static_cast<std::ptrdiff_t>(at + n));
                std::sort(run.begin(), run.end());
                rebuilt.insert(rebuilt.end(), run.begin(), run.end());
                at += n;
            }
            v = rebuilt;
        }
        std::vector<Item> expected = v;
        std::sort(expected.begin(), expected.end());
        engine::SortRuns(v, less, starts, scratch, 8);
        EXPECT_EQ(v, expected) << "round " << round;
    }
}

}  // namespace
