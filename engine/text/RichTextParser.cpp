/*
 * Turns a marked-up string into the characters to display, one style for each of them and a list
 * of links. Parse goes through the input once, holding a stack of colours, a bold depth and the
 * index of the open link. A recognised tag changes that state and is dropped; any other character
 * is appended together with a snapshot of the state. ParseColor reads the colour values and can
 * also be called by itself.
 */
#include "engine/text/RichTextParser.h"

#include "engine/text/Utf8.h"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string Unquote(std::string value) {
    // The size test keeps a lone quote, which is both front and back, from counting as a pair.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

std::string Lower(std::string s) {
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // bytes of non-ASCII text can be.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

} // namespace

bool RichTextParser::ParseColor(std::string_view value, glm::vec4& out) {
    if (!value.empty() && value[0] == '#') {
        const std::string_view hex = value.substr(1);
        // All digits are checked before any arithmetic, so the -1 from HexDigit never reaches a
        // colour. On every false return out is left untouched.
        for (char c : hex)
            if (HexDigit(c) < 0) return false;
        auto pair = [&](size_t i) { return static_cast<float>(HexDigit(hex[i]) * 16 + HexDigit(hex[i + 1])) / 255.0f; };
        // Multiplying by 17 doubles the digit: 8 becomes 136, the same as "88", and f becomes 255.
        auto single = [&](size_t i) { return static_cast<float>(HexDigit(hex[i]) * 17) / 255.0f; };
        switch (hex.size()) {
        case 6: out = {pair(0), pair(2), pair(4), 1.0f}; return true;
        case 8: out = {pair(0), pair(2), pair(4), pair(6)}; return true;
        case 3: out = {single(0), single(1), single(2), 1.0f}; return true;
        case 4: out = {single(0), single(1), single(2), single(3)}; return true;
        default: return false;
        }
    }
    const std::string name = Lower(std::string(value));
    struct Named { const char* name; glm::vec4 color; };
    static const Named kNames[] = {
        {"white", {1, 1, 1, 1}},      {"black", {0, 0, 0, 1}},         {"red", {1, 0, 0, 1}},
        {"green", {0, 1, 0, 1}},      {"blue", {0, 0, 1, 1}},          {"yellow", {1, 1, 0, 1}},
        {"orange", {1, 0.5f, 0, 1}},  {"purple", {0.63f, 0.13f, 0.94f, 1}},
    };
    for (const auto& named : kNames) {
        if (name == named.name) {
            out = named.color;
            return true;
        }
    }
    return false;
}

ParsedText RichTextParser::Parse(std::u32string_view input, bool richText) {
    ParsedText parsed;
    parsed.text.reserve(input.size());
    parsed.styles.reserve(input.size());
    std::vector<glm::vec4> colorStack;
    // A depth, not a flag, so that nested bold tags stay bold until the outermost one closes.
    int boldDepth = 0;
    int openLink = -1;

    // Sets the length of the open link from the text added since it began: opened at 3 and closed
    // at size 8, it covers 5 characters. Does nothing when no link is open.
    auto closeLink = [&]() {
        if (openLink >= 0) {
            parsed.links[static_cast<size_t>(openLink)].characterCount =
                static_cast<int>(parsed.text.size()) - parsed.links[static_cast<size_t>(openLink)].firstCharacterIndex;
            openLink = -1;
        }
    };

    size_t i = 0;
    while (i < input.size()) {
        const char32_t c = input[i];
        if (richText && c == U'<') {
            // Without a closing bracket the '<' is displayed like any other character.
            const size_t close = input.find(U'>', i + 1);
            if (close != std::u32string_view::npos) {
                const std::string tag = Utf8::Encode(input.substr(i + 1, close - i - 1));
                const size_t eq = tag.find('=');
                const std::string name = Lower(tag.substr(0, eq));
                const std::string value = eq == std::string::npos ? std::string() : Unquote(tag.substr(eq + 1));
                bool known = true;
                if (name == "b" && eq == std::string::npos) {
                    ++boldDepth;
                } else if (name == "/b") {
                    boldDepth = std::max(0, boldDepth - 1);
                } else if (name == "color" && eq != std::string::npos) {
                    glm::vec4 color;
                    if (ParseColor(value, color)) colorStack.push_back(color);
                    else known = false;
                } else if (name == "/color") {
                    // A surplus closing tag is still swallowed, but changes nothing.
                    if (!colorStack.empty()) colorStack.pop_back();
                } else if (name == "link") {
                    // Links do not nest; opening one ends the one before it.
                    closeLink();
                    LinkInfo link;
                    link.id = value;
                    link.firstCharacterIndex = static_cast<int>(parsed.text.size());
                    parsed.links.push_back(link);
                    openLink = static_cast<int>(parsed.links.size()) - 1;
                } else if (name == "/link") {
                    closeLink();
                } else {
                    known = false;
                }
                // For an unknown tag only the '<' is appended and scanning resumes right behind
                // it, so in "<x<b>" the bold tag is still found.
                if (known) {
                    i = close + 1;
                    continue;
                }
            }
        }
        CharacterStyle style;
        style.bold = boldDepth > 0;
        style.linkIndex = openLink;
        if (!colorStack.empty()) {
            style.color = colorStack.back();
            style.hasColor = true;
        }
        parsed.text.push_back(c);
        parsed.styles.push_back(style);
        ++i;
    }
    // A link left open runs to the end of the text.
    closeLink();
    return parsed;
}

} // namespace engine
