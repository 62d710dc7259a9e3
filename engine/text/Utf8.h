#pragma once

#include <string>
#include <string_view>

namespace engine {

// UTF-8 <-> UTF-32 conversion. Malformed input decodes to U+FFFD so that text from files or
// the keyboard never stops the layout.
class Utf8 {
public:
    static std::u32string Decode(std::string_view text);
    static std::string Encode(std::u32string_view text);
    static void Append(std::string& out, char32_t codePoint);
    // Number of code points.
    static size_t Length(std::string_view text);
    // Removes the last code point (for backspace in text entry).
    static void PopBack(std::string& text);
};

} // namespace engine
