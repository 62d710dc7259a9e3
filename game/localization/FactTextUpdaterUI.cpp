/*
 * Fills the header and the fact from the generator on each enable, in the language
 * LocalizationManager holds at that moment, or in English if there is no manager. If one of the
 * three references is missing, neither text changes.
 */
#include "game/localization/FactTextUpdaterUI.h"

#include "engine/ui/Text.h"
#include "game/base/CustomLogger.h"
#include "game/localization/FontManager.h"
#include "game/localization/LocalizationManager.h"
#include "game/localization/TextToTextureGenerator.h"

namespace game {

void FactTextUpdaterUI::OnEnable() {
    TextToTextureGenerator* source = generator.get();
    engine::Text* header = headerTextUI.get();
    engine::Text* fact = factTextUI.get();
    if (!source || !header || !fact) {
        CustomLogger::Log("FactTextUpdaterUI", "FactTextUpdaterUI is missing references.");
        return;
    }
    const LocalizationManager* localization = LocalizationManager::Instance.get();
    const std::string code = localization ? localization->currentLanguage : "en";
    // A language without a font of its own leaves the fact's font as it is.
    if (const FontManager* fonts = FontManager::Instance.get())
        if (auto font = fonts->GetFontForLanguage(code)) fact->SetFont(font);
    header->SetText(source->GetHeaderInLanguage(code));
    const std::optional<std::string> translated = source->GetFactInLanguage(code);
    // A missing or empty translation falls back to selectedFact.
    fact->SetText(translated && !translated->empty() ? *translated : source->selectedFact);
}

}  // namespace game
