/*
 * Cuts CSV text into cells and keyed rows, working on UTF-8 bytes. SplitCSVLine finds the cells
 * with one pattern and then undoes the doubled quotes; KeyedRow builds on it and trims the two
 * cells it needs. SplitText knows nothing of quotes, so a text cut into lines with it cannot keep
 * a line break inside a quoted cell.
 */
#include "game/localization/CsvText.h"

#include <stdexcept>

#include "engine/text/Regex.h"

namespace game {

namespace {
// The quoted form is tried before the plain one, and both capture under the same name, so the
// caller reads one group. The line a,"b, ""c""" gives the cells a and b, "c".
const engine::Regex& CellPattern() {
    static const engine::Regex pattern(R"re((?:^|,)(?:(?:"(?<value>(?:[^"]|"")*)")|(?<value>[^,]*)))re");
    return pattern;
}

// Keeps the first quote of a pair and skips the second, so three in a row become two.
std::string UnescapeQuotes(std::string_view cell) {
    std::string out;
    out.reserve(cell.size());
    for (std::size_t i = 0; i < cell.size(); ++i) {
        out.push_back(cell[i]);
        if (cell[i] == '"' && i + 1 < cell.size() && cell[i + 1] == '"') ++i;
    }
    return out;
}

// Sets width, the character's length in bytes, only when it returns true.
bool IsSpaceAt(std::string_view s, std::size_t i, std::size_t& width) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') {
        width = 1;
        return true;
    }
    // U+00A0 no-break space, as authored tables sometimes carry it.
    if (c == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0xA0) {
        width = 2;
        return true;
    }
    return false;
}
}  // namespace

std::vector<std::string> SplitCSVLine(std::string_view line) {
    std::vector<std::string> cells;
    std::vector<engine::RegexMatch> matches;
    try {
        matches = CellPattern().Matches(line);
    } catch (const std::invalid_argument&) {
        // Still empty here, so KeyedRow treats the line as too short and skips it.
        return cells;
    }
    cells.reserve(matches.size());
    for (const auto& m : matches) cells.push_back(UnescapeQuotes(m.Group("value")));
    return cells;
}

std::optional<std::pair<std::string, std::string>> KeyedRow(std::string_view line, std::size_t column) {
    const std::vector<std::string> cells = SplitCSVLine(line);
    if (cells.size() <= column) return std::nullopt;
    std::string key = TrimText(cells[0]);
    if (key.empty()) return std::nullopt;
    return std::make_pair(std::move(key), TrimText(cells[column]));
}

std::vector<std::string> SplitText(std::string_view text, std::string_view separators, bool keepEmpty) {
    std::vector<std::string> out;
    std::size_t start = 0;
    // With <= a separator at the very end still yields its last empty piece: "a," split at commas
    // gives "a" and "" when empty pieces are kept.
    while (start <= text.size()) {
        const std::size_t end = text.find_first_of(separators, start);
        const std::size_t stop = end == std::string_view::npos ? text.size() : end;
        if (keepEmpty || stop > start) out.emplace_back(text.substr(start, stop - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return out;
}

std::string TrimText(std::string_view text) {
    std::size_t begin = 0, width = 0;
    while (begin < text.size() && IsSpaceAt(text, begin, width)) begin += width;
    std::size_t end = text.size();
    // Text made up of white space alone has begin at the end already, so the loop is skipped and
    // the result is empty.
    while (end > begin) {
        // Step back over one character: an ASCII space or the two bytes of U+00A0.
        if (IsSpaceAt(text, end - 1, width) && width == 1) {
            --end;
        } else if (end - begin >= 2 && IsSpaceAt(text, end - 2, width) && width == 2) {
            end -= 2;
        } else {
            break;
        }
    }
    return std::string(text.substr(begin, end - begin));
}

}  // namespace game
