#pragma once
#include <memory>
#include <string>
#include <utility>

namespace engine {
class FontAsset;
}

namespace game {

// The fonts of one language as the scene authors them; a pair without a code is ignored.
struct LanguageFontPair {
    std::string languageName;
    std::string languageCode;
    std::shared_ptr<engine::FontAsset> fontAsset;
    std::shared_ptr<engine::FontAsset> headerFontAsset;

    LanguageFontPair() = default;
    LanguageFontPair(std::string code, std::string name)
        : languageName(std::move(name)), languageCode(std::move(code)) {}
};

}  // namespace game
