#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/text/TextInfo.h"

namespace engine {

// Style of one displayed character as set by the tags around it.
struct CharacterStyle {
    glm::vec4 color{1.0f};
    bool hasColor = false;  // false: the text's own colour
    bool bold = false;
    int linkIndex = -1;
};

struct ParsedText {
    std::u32string text;                 // what is displayed, tags removed
    std::vector<CharacterStyle> styles;  // one per character of text
    std::vector<LinkInfo> links;
};

// The tags texts use: <b>...</b>, <color=#rrggbb>...</color> (also #rrggbbaa, #rgb and a few
// colour names) and <link="id">...</link>. Any other text between angle brackets is shown as is.
class RichTextParser {
public:
    static ParsedText Parse(std::u32string_view input, bool richText = true);
    // "#rrggbb", "#rrggbbaa", "#rgb", "#rgba" or a colour name; false when not understood.
    static bool ParseColor(std::string_view value, glm::vec4& out);
};

} // namespace engine
