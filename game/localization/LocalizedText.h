#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class FontAsset;
class Text;
class WorldText;
}  // namespace engine

namespace game {

// Shows the text of its key in the current language, in that language's font, on the interface
// text and the world text of its own object.
class LocalizedText : public engine::Component {
public:
    bool isMenuText = false;
    bool isHeaderText = false;
    std::string localizationKey;
    engine::Ref<engine::Text> uiText;
    engine::Ref<engine::WorldText> text;

    void Awake() override;
    void OnEnable() override;

    void UpdateText();

    // Whether the font's own face has a glyph for every character of the text.
    static bool CanFontRenderText(const std::shared_ptr<engine::FontAsset>& font, std::string_view text);

private:
    void FindTextComponents();
};

}  // namespace game
