/*
 * Declares a component that keeps fonts twice: as an authored list, and as maps by language code
 * that Awake derives from it for the lookups.
 */
#pragma once
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/localization/LanguageFontPair.h"

namespace engine {
class FontAsset;
}

namespace game {

// The body and header font of each language, and the font of menu texts.
class FontManager : public engine::Component {
public:
    static inline engine::Ref<FontManager> Instance;

    std::shared_ptr<engine::FontAsset> menuFont;
    // The source of both maps; a change made after Awake has no effect on lookups.
    std::vector<LanguageFontPair> languageFonts;
    std::map<std::string, std::shared_ptr<engine::FontAsset>> fontDictionary;
    std::map<std::string, std::shared_ptr<engine::FontAsset>> headerFontDictionary;
    // A copy of InterfaceLanguages made in the constructor, read by ClearAndPopulateLanguages.
    const std::vector<std::pair<std::string, std::string>> availableLanguages;

    FontManager();

    void Awake() override;

    std::shared_ptr<engine::FontAsset> GetFontForLanguage(const std::string& languageCode) const;
    // Null when the language has no header font; the body font is not used in its place.
    std::shared_ptr<engine::FontAsset> GetHeaderFontForLanguage(const std::string& languageCode) const;
    std::shared_ptr<engine::FontAsset> GetMenuFont() const;
    void ClearAndPopulateLanguages();
};

}  // namespace game
