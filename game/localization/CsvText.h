#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace game {

// The cells of one CSV line: a cell starts at the line's start or after a comma; a quoted cell
// may hold commas and stands for one quote with two, and text after its closing quote up to the
// next comma is dropped. Cells are not trimmed. Lines that are not valid UTF-8 give no cells.
std::vector<std::string> SplitCSVLine(std::string_view line);

// Pieces of text between any of the separator characters; empty pieces are dropped unless kept.
std::vector<std::string> SplitText(std::string_view text, std::string_view separators, bool keepEmpty);

// White space (space, tab, line feed, carriage return, vertical tab, form feed, no-break space)
// removed from both ends.
std::string TrimText(std::string_view text);

}  // namespace game
