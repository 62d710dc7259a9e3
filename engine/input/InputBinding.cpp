/*
 * Tests a binding against a mask, comparing the plain fields exactly and the group list entry by
 * entry.
 */
#include "engine/input/InputBinding.h"

namespace engine {

bool InputBinding::Matches(const InputBinding& m) const {
    auto ok = [](const std::string& mine, const std::string& want) { return want.empty() || mine == want; };
    if (!ok(path, m.path) || !ok(id, m.id) || !ok(action, m.action) || !ok(name, m.name)) return false;
    if (m.groups.empty()) return true;
    // Groups are ';'-separated; the mask's group must be one of them.
    std::size_t start = 0;
    // Whole entries are compared: for "Keyboard;Gamepad" the mask "Gamepad" matches on the second
    // pass, from position 9, while "Pad" does not match.
    while (start <= groups.size()) {
        const std::size_t end = groups.find(';', start);
        if (groups.compare(start, end == std::string::npos ? std::string::npos : end - start, m.groups) == 0) return true;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return false;
}

}  // namespace engine
