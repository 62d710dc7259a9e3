/*
 * Sorts the authored languageFonts into two maps at Awake, which the lookups then read. Later
 * changes to the list do not reach the maps, and a language without a font gives null, so callers
 * must check.
 */
#include "game/localization/FontManager.h"

#include "engine/core/Singleton.h"
#include "game/localization/LanguageTable.h"

namespace game {

FontManager::FontManager() : availableLanguages(InterfaceLanguages()) {}

void FontManager::Awake() {
    if (!engine::ClaimSingleton(Instance, this)) return;
    fontDictionary.clear();
    headerFontDictionary.clear();
    for (const LanguageFontPair& pair : languageFonts) {
        if (pair.languageCode.empty()) continue;
        // Each font is stored separately, so a pair may carry just one of them. For a repeated
        // code the later font wins, but a null one does not erase an earlier entry.
        if (pair.fontAsset) fontDictionary[pair.languageCode] = pair.fontAsset;
        if (pair.headerFontAsset) headerFontDictionary[pair.languageCode] = pair.headerFontAsset;
    }
}

std::shared_ptr<engine::FontAsset> FontManager::GetFontForLanguage(const std::string& languageCode) const {
    auto it = fontDictionary.find(languageCode);
    return it != fontDictionary.end() ? it->second : nullptr;
}

std::shared_ptr<engine::FontAsset> FontManager::GetHeaderFontForLanguage(const std::string& languageCode) const {
    auto it = headerFontDictionary.find(languageCode);
    return it != headerFontDictionary.end() ? it->second : nullptr;
}

std::shared_ptr<engine::FontAsset> FontManager::GetMenuFont() const {
    // Can still be null when no "en" font is set.
    return menuFont ? menuFont : GetFontForLanguage("en");
}

// Replaces the whole list, so fonts already assigned in it are dropped.
void FontManager::ClearAndPopulateLanguages() {
    languageFonts.clear();
    for (const auto& [code, name] : availableLanguages) languageFonts.emplace_back(code, name);
}

}  // namespace game
