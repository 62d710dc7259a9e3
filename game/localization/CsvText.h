#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

// The cells of one CSV line: a cell starts at the line's start or after a comma; a quoted cell
// may hold commas and stands for one quote with two, and text after its closing quote up to the
// next comma is dropped. Cells are not trimmed. Lines that are not valid UTF-8 give no cells.
std::vector<std::string> SplitCSVLine(std::string_view line);

// One row of a keyed table (key column first): its trimmed key and the trimmed text of `column`.
// None when the row has no cell at `column` or its key is empty: such a row adds nothing to the
// table. A leading comma keeps its empty first cell, so the texts stay in their columns.
std::optional<std::pair<std::string, std::string>> KeyedRow(std::string_view line, std::size_t column);

// Pieces of text between any of the separator characters; empty pieces are dropped unless kept.
std::vector<std::string> SplitText(std::string_view text, std::string_view separators, bool keepEmpty);

// White space (space, tab, line feed, carriage return, vertical tab, form feed, no-break space)
// removed from both ends.
std::string TrimText(std::string_view text);

}  // namespace game
