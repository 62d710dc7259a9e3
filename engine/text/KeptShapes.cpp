/*
 * Keeps recently shaped runs in two fixed stores: whole runs, searched for the longest shared
 * start, and short pieces, found by exact text. SafeSplit and SafeStart judge the two sides of a
 * join between them. Slots are reused in turn, so a pointer from Closest or Piece may show other
 * content after a later NewWhole or NewPiece is filled.
 */
#include "engine/text/KeptShapes.h"

#include <algorithm>
#include <functional>

namespace engine {

const KeptShapes::Shaped* KeptShapes::Closest(const Key& key, std::u32string_view text, std::size_t& common) const {
    const Shaped* best = nullptr;
    common = 0;
    for (const Shaped& s : wholes_) {
        if (!s.used || !(s.key == key)) continue;
        const std::size_t limit = std::min(s.text.size(), text.size());
        std::size_t n = 0;
        while (n < limit && s.text[n] == text[n]) ++n;
        // On a tie an exact match wins: for the text "12:34", a kept "12:345" also shares 5
        // characters, but the kept "12:34" replaces it.
        if (n > common || (n == common && n > 0 && s.text.size() == text.size() && n == text.size())) {
            best = &s;
            common = n;
        }
    }
    return best;
}

std::size_t KeptShapes::Set(const Key& key, std::u32string_view text) {
    // Shifting a 64-bit product right by 58 leaves 6 bits, so the set is between 0 and 63 and must
    // agree with kSets.
    std::size_t h = std::hash<std::u32string_view>{}(text);
    h ^= static_cast<std::size_t>(key.font) * 31u + static_cast<std::size_t>(key.level) * 7u + key.script;
    // The top bits of a Fibonacci multiple: the library's hash leaves its low bits alike for
    // short strings of digits.
    return static_cast<std::size_t>((static_cast<std::uint64_t>(h) * 0x9E3779B97F4A7C15ull) >> 58);
}

const KeptShapes::Shaped* KeptShapes::Piece(const Key& key, std::u32string_view text) const {
    const Shaped* set = pieces_.data() + Set(key, text) * kWays;
    for (std::size_t w = 0; w < kWays; ++w)
        if (set[w].used && set[w].key == key && set[w].text == text) return set + w;
    return nullptr;
}

// The slot still holds its old run, so the caller must overwrite every field, including used.
KeptShapes::Shaped& KeptShapes::NewWhole() {
    Shaped& s = wholes_[nextWhole_];
    nextWhole_ = (nextWhole_ + 1) % wholes_.size();
    return s;
}

KeptShapes::Shaped& KeptShapes::NewPiece(const Key& key, std::u32string_view text) {
    const std::size_t set = Set(key, text);
    const std::size_t way = nextWay_[set];
    nextWay_[set] = static_cast<std::uint8_t>((way + 1) % kWays);
    return pieces_[set * kWays + way];
}

// Needs clusters in rising order, so that a split in the text is also a split in the glyphs. With
// clusters 0, 1, 2, 2 and a limit of 2, an unsafe glyph in cluster 2 moves the answer back to 1.
int KeptShapes::SafeSplit(const Shaped& shaped, int limit) {
    if (!shaped.monotone) return 0;
    const std::vector<Glyph>& g = shaped.glyphs;
    // From the end: the first glyph of each cluster, with all of the cluster's glyphs clear.
    std::size_t k = g.size();
    while (k > 0) {
        std::size_t first = k - 1;
        while (first > 0 && g[first - 1].cluster == g[k - 1].cluster) --first;
        const int cluster = g[first].cluster;
        if (cluster >= 1 && cluster <= limit) {
            bool clear = true;
            for (std::size_t i = first; i < k; ++i) clear = clear && !g[i].unsafeToConcat;
            if (clear) return cluster;
        }
        // A split at 0 would keep nothing of the run, and earlier glyphs cannot have a higher
        // cluster.
        if (cluster < 1) break;
        k = first;
    }
    return 0;
}

bool KeptShapes::SafeStart(const Shaped& piece) {
    const std::vector<Glyph>& g = piece.glyphs;
    if (!piece.monotone || g.empty() || g[0].cluster != 0) return false;
    // Several glyphs can belong to the first cluster, and one unsafe glyph among them rules out
    // the join.
    for (std::size_t i = 0; i < g.size() && g[i].cluster == 0; ++i)
        if (g[i].unsafeToConcat) return false;
    return true;
}

} // namespace engine
