/*
 * Translates between key values and control names through one table indexed by the enum value.
 */
#include "engine/input/Key.h"

#include <array>

#include "engine/input/NameMatch.h"

namespace engine {

namespace {
// The order must follow the enum exactly: index 10 holds "a" because Key::A is 10. A key inserted
// in one place alone shifts the names after it.
constexpr std::array<std::string_view, static_cast<int>(Key::Count)> kNames = {
    "",      "escape", "space", "enter", "backspace", "tab", "leftArrow", "rightArrow", "upArrow", "downArrow",
    "a",     "b",      "c",     "d",     "e",         "f",   "g",         "h",          "i",       "j",
    "k",     "l",      "m",     "n",     "o",         "p",   "q",         "r",          "s",       "t",
    "u",     "v",      "w",     "x",     "y",         "z",   "0",         "1",          "2",       "3",
    "4",     "5",      "6",     "7",     "8",         "9",   "f1",        "f2",         "f3",      "f4",
    "f5",    "f6",     "f7",    "f8",    "f9",        "f10", "f11",       "f12"};
}  // namespace

Key KeyFromName(std::string_view name) {
    if (name.empty()) return Key::None;
    // These aliases are absent from the table, so "esc" comes back from KeyName as "escape".
    if (SameIgnoringCase(name, "return")) return Key::Enter;
    if (SameIgnoringCase(name, "esc")) return Key::Escape;
    for (int i = 1; i < static_cast<int>(Key::Count); ++i)
        if (SameIgnoringCase(kNames[i], name)) return static_cast<Key>(i);
    return Key::None;
}

std::string_view KeyName(Key key) {
    const int i = static_cast<int>(key);
    // None, Count and values outside the enum give an empty view instead of indexing the table.
    return (i > 0 && i < static_cast<int>(Key::Count)) ? kNames[i] : std::string_view{};
}

}  // namespace engine
