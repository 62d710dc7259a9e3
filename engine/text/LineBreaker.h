#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// Where a paragraph may be broken into lines: after spaces and hyphens, and between the
// characters of scripts written without spaces (Chinese, Japanese, Korean, Thai and their
// neighbours), never inside a glyph cluster, before a combining mark or closing punctuation, or
// after opening punctuation.
class LineBreaker {
public:
    // breakBefore[i] != 0: a line may start at text[i]. clusterStart[i] != 0: text[i] begins a
    // glyph cluster (a ligature's later characters do not).
    static void FindBreaks(const char32_t* text, int length, const std::vector<uint8_t>& clusterStart,
                           std::vector<uint8_t>& breakBefore);
    // Spaces that a line may end with (not the no-break spaces).
    static bool IsBreakingSpace(char32_t c);
    // Characters between which a line may break without a space.
    static bool IsBreakAnywhere(char32_t c);
    static bool IsCombining(char32_t c);
};

} // namespace engine
