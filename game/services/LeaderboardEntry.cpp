/*
 * Checks player names and scores and turns a raw JSON value from the database into an entry.
 * FromRawJson passes the name through IsValidName, which steps through the text with
 * NextCodePoint, so names are measured in code points, not bytes. A failed check yields no entry
 * instead of a corrected one.
 */
#include "game/services/LeaderboardEntry.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/storage/JsonText.h"

namespace game {

namespace {

// The next code point of valid UTF-8 (shortest form, no surrogates); none at a broken sequence.
std::optional<char32_t> NextCodePoint(std::string_view s, std::size_t& i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the sequence length; 0 marks a byte that cannot start one,
    // such as a stray continuation byte.
    int length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + static_cast<std::size_t>(length) > s.size()) return std::nullopt;
    // The mask strips the length bits. For C3 A9 the length is 2, so C3 & 1F gives 3, and the loop
    // makes (3 << 6) | 29 = E9 (hex).
    char32_t cp = length == 1 ? c : c & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        const unsigned char cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if ((cc & 0xC0) != 0x80) return std::nullopt;
        cp = (cp << 6) | (cc & 0x3F);
    }
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // Indexed by length, this refuses overlong forms: C0 AF decodes to 2F, below the 80 that two
    // bytes must reach.
    if (cp < kSmallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    i += static_cast<std::size_t>(length);
    return cp;
}

}  // namespace

bool LeaderboardEntry::IsValidName(std::string_view name) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < name.size();) {
        const auto cp = NextCodePoint(name, i);
        // Control characters (line breaks among them) could forge lines of their own.
        if (!cp || *cp < 0x20 || (*cp >= 0x7F && *cp <= 0x9F) || *cp == 0x2028 || *cp == 0x2029) return false;
        // Twenty-four two-byte letters pass although they take 48 bytes.
        if (++characters > kMaxNameLength) return false;
    }
    return characters >= 1;
}

bool LeaderboardEntry::IsValidScore(double score) {
    return std::isfinite(score) && score >= 0.0 && score <= static_cast<double>(std::numeric_limits<int>::max());
}

std::optional<LeaderboardEntry> LeaderboardEntry::FromRawJson(std::string_view raw) {
    const auto value = engine::JsonText::Parse(raw);
    if (!value || !value->is_object()) return std::nullopt;
    const auto name = value->find("playerName");
    const auto score = value->find("score");
    // The type test must come before get_ref, which throws on a mismatch.
    if (name == value->end() || score == value->end() || !name->is_string()) return std::nullopt;
    const std::string& text = name->get_ref<const std::string&>();
    if (!IsValidName(text)) return std::nullopt;
    const auto points = engine::JsonText::Integer(*score, 0, std::numeric_limits<int>::max());
    if (!points) return std::nullopt;
    return LeaderboardEntry(text, static_cast<int>(*points));
}

}  // namespace game
