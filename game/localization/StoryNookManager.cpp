/*
 * Each time the panel is enabled, picks a language code, sets a font for it, loads the
 * translations resource and puts one story into the text. The lookup tries the current code, then
 * English, and ends in a fixed message when neither gives a non-empty story. Without the text
 * reference nothing is loaded.
 */
#include "game/localization/StoryNookManager.h"

#include "engine/storage/Resources.h"
#include "engine/ui/Text.h"
#include "game/base/CustomLogger.h"
#include "game/localization/FontManager.h"
#include "game/localization/LocalizationManager.h"

namespace game {

namespace {
constexpr const char* kCaller = "StoryNookManager";

// The pattern must not be empty, since an empty one matches at every position and the loop would
// not end. The search resumes after the inserted text, so that text is not matched again.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    std::size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
    return text;
}
}  // namespace

void StoryNookManager::OnEnable() {
    engine::Text* target = storyText.get();
    if (!target) {
        CustomLogger::Log(kCaller, "StoryNookManager is missing a reference to storyText.");
        return;
    }
    const LocalizationManager* localization = LocalizationManager::Instance.get();
    const std::string code = localization ? localization->currentLanguage : "en";
    if (const FontManager* fonts = FontManager::Instance.get()) {
        if (auto font = fonts->GetFontForLanguage(code)) target->SetFont(font);
    } else {
        CustomLogger::Log(kCaller, "FontManager instance not found; the story keeps its font.");
    }
    const std::optional<std::string> document = engine::Resources::LoadText(StoryResourceName);
    if (!document) {
        CustomLogger::Log(kCaller, "storyNookTranslations.json not found in Resources!");
        target->SetText("Translation file missing.");
        return;
    }
    std::optional<std::string> story = ExtractTranslation(*document, code);
    if (!story || story->empty()) story = ExtractTranslation(*document, "en");
    target->SetText(!story || story->empty() ? std::string("Translation missing.") : *story);
}

std::optional<std::string> StoryNookManager::ExtractTranslation(std::string_view json, std::string_view languageCode) {
    const std::string quotedCode = "\"" + std::string(languageCode) + "\"";
    // The first occurrence of the quoted code counts, so the code must not stand in quotes earlier
    // in the document.
    const std::size_t s = json.find(quotedCode);
    if (s == std::string_view::npos) return std::nullopt;
    const std::size_t c = json.find(':', s);
    if (c == std::string_view::npos) return std::nullopt;
    const std::size_t q = json.find('"', c + 1);
    if (q == std::string_view::npos) return std::nullopt;
    const std::size_t start = q + 1;
    std::size_t end = start;
    for (;; ++end) {
        end = json.find('"', end);
        if (end == std::string_view::npos) return std::nullopt;
        // A quote right after a backslash belongs to the story, so the search moves on by one. For
        // an empty story the character before the closing quote is the opening quote, which ends
        // the loop with an empty result.
        if (json[end - 1] != '\\') break;
    }
    std::string story(json.substr(start, end - start));
    story = ReplaceAll(std::move(story), "\\n", "\n");
    return ReplaceAll(std::move(story), "\\\"", "\"");
}

}  // namespace game
