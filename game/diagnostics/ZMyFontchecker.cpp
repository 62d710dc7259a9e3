/*
 * Builds a fixed list of letters and asks the font for each of them once, at Start, logging one
 * line per letter it lacks.
 */
#include "game/diagnostics/ZMyFontchecker.h"

#include "engine/text/FontAsset.h"
#include "engine/text/Utf8.h"
#include "game/base/CustomLogger.h"

namespace game {

std::u32string ZMyFontchecker::Letters() {
    std::u32string letters;
    auto range = [&](char32_t from, char32_t to) {
        for (char32_t c = from; c <= to; ++c) letters.push_back(c);
    };
    range(U'A', U'Z');
    range(U'a', U'z');
    range(0x00C0, 0x00D6);
    // The gap at 0x00D7 is the multiplication sign, and the one at 0x00F7 below is the division
    // sign; neither is a letter.
    range(0x00D8, 0x00DE);
    range(0x00E0, 0x00F6);
    range(0x00F8, 0x0137);
    range(0x0139, 0x017F);
    letters.push_back(0x00DF);
    return letters;
}

void ZMyFontchecker::Start() {
    if (!fontAsset) {
        CustomLogger::Log("ZMyFontchecker", "No fontAsset on " + name() + ".");
        return;
    }
    for (char32_t c : Letters())
        if (!fontAsset->HasCharacter(c)) CustomLogger::Log("ZMyFontchecker", "Missing character: " + engine::Utf8::Encode(std::u32string(1, c)));
}

}  // namespace game
