/*
 * Resolves one key to a string in the current language and pushes the string, font and reading
 * direction into the text components on the same object. Enabling the object triggers a refresh,
 * and UpdateText can be called again after a language change. Both managers are looked up on each
 * refresh; while either is absent, the displayed text stays as it is.
 */
#include "game/localization/LocalizedText.h"

#include "engine/text/FontAsset.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"
#include "game/base/CustomLogger.h"
#include "game/localization/CsvText.h"
#include "game/localization/FontManager.h"
#include "game/localization/LocalizationManager.h"

namespace game {

void LocalizedText::FindTextComponents() {
    uiText = GetComponent<engine::Text>();
    text = GetComponent<engine::WorldText>();
}

void LocalizedText::Awake() {
    FindTextComponents();
    if (!uiText && !text)
        CustomLogger::Log("LocalizedText", "LocalizedText on " + gameObject()->name() +
                                               " needs a text component on the same object.");
}

void LocalizedText::OnEnable() { UpdateText(); }

void LocalizedText::UpdateText() {
    // Only the interface text is tested, so an object that has just a world text repeats the
    // search on every refresh.
    if (!uiText) FindTextComponents();
    LocalizationManager* localization = LocalizationManager::Instance.get();
    FontManager* fonts = FontManager::Instance.get();
    if (!localization || !fonts) return;

    const std::string value = localization->GetLocalizedValue(TrimText(localizationKey));
    const std::string& language = localization->currentLanguage;
    std::shared_ptr<engine::FontAsset> font;
    // The menu flag wins when both flags are set. A null font leaves the component's present font
    // in place.
    if (isMenuText)
        font = fonts->GetMenuFont();
    else if (isHeaderText)
        font = fonts->GetHeaderFontForLanguage(language);
    else
        font = fonts->GetFontForLanguage(language);
    const bool rightToLeft = language == "ar" || language == "fa";

    auto apply = [&](engine::TextProperties& target) {
        target.SetText(value);
        if (font) target.SetFont(font);
        target.SetRightToLeft(rightToLeft);
    };
    if (engine::Text* screen = uiText.get()) apply(*screen);
    if (engine::WorldText* world = text.get()) apply(*world);
}

bool LocalizedText::CanFontRenderText(const std::shared_ptr<engine::FontAsset>& font, std::string_view text) {
    return font && font->CanRenderText(text);
}

}  // namespace game
