/*
 * Checks how the story panel chooses its text and font: first the text scan alone, then a panel in
 * a loaded scene. The fixture writes the localization table, and each scene test supplies its own
 * story file, or none at first, and sets the saved language before loading. The story text is
 * settled when the panel is activated, so a test that changes the language, the file or a
 * reference has to reopen the panel before it looks at the result.
 */
#include "LocalizationFixture.h"

#include "engine/text/FontCatalog.h"
#include "engine/ui/Text.h"
#include "game/localization/StoryNookManager.h"

namespace {

using game::StoryNookManager;

TEST(StoryExtractTest, ScansTheQuotedCodeAndDecodesOnlyLineBreaksAndQuotes) {
    // A raw string, so each \n and \" here is two characters, as in a file on disk. The expected
    // values below are ordinary literals, where \n is already a real line break.
    const std::string json = R"({
  "en": "Once upon a time.\nThe end.",
  "fa": "خط یک\nخط دو",
  "de": "Sie rief \"Ei!\" und lief.",
  "fr": "",
  "it": "Un \t tab e \\u00e8 restano",
  "pl": "unterminated
})";
    struct Case {
        const char* code;
        std::optional<std::string> story;
    };
    // An empty story comes back as an empty string, while an absent code (sv) and a value without
    // a closing quote (pl) both give no value at all.
    const Case cases[] = {
        {"en", "Once upon a time.\nThe end."},
        {"fa", "خط یک\nخط دو"},
        {"de", "Sie rief \"Ei!\" und lief."},
        {"fr", ""},
        {"it", "Un \\t tab e \\\\u00e8 restano"},
        {"sv", std::nullopt},
        {"pl", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(StoryNookManager::ExtractTranslation(json, c.code), c.story) << c.code;
    // Only the first quoted code counts, wherever it stands.
    EXPECT_EQ(StoryNookManager::ExtractTranslation(R"({"lang": "de", "x": "wrong", "de": "Hallo"})", "de"), "wrong");
}

class StoryTextTest : public LocalizationFixture {
protected:
    void SetUp() override {
        LocalizationFixture::SetUp();
        WriteAsset("defaultLocalization.csv", "Key,en,de,fa,sv,fr\nPlay,Play,Spielen,بازی,Spela,Jouer\n");
    }
    void LoadStory(const std::string& language) {
        WriteSavedLanguage(language);
        Load(true, [&](engine::Scene& s) {
            fonts->languageFonts = {{"fa", "فارسی"}};
            fonts->languageFonts[0].fontAsset = persianFont;
            engine::GameObject* panel = s.CreateGameObject("StoryPanel");
            storyText = panel->AddComponent<engine::Text>();
            storyText->SetFont(sceneFont);
            story = panel->AddComponent<StoryNookManager>();
            story->storyText = storyText;
            panel->SetActive(false);
        });
        Reopen();
    }
    // Switching off first makes the activation a real change even when the panel is already
    // showing.
    void Reopen() {
        story->gameObject()->SetActive(false);
        story->gameObject()->SetActive(true);
    }
    std::shared_ptr<engine::FontAsset> persianFont = engine::FontCatalog::Shared().GetFontAsset("Noto Sans Arabic");
    std::shared_ptr<engine::FontAsset> sceneFont = engine::FontCatalog::Shared().GetFontAsset("Noto Sans");
    engine::Text* storyText = nullptr;
    StoryNookManager* story = nullptr;
};

TEST_F(StoryTextTest, StoryOfTheCurrentLanguageWithItsFontAndEnglishInItsPlace) {
    WriteAsset("storyNookTranslations.json",
               R"({"en": "An egg rolled.\nIt hatched.", "fa": "تخم‌مرغی غلتید.\nجوجه شد.", "fr": ""})");
    LoadStory("fa");
    EXPECT_EQ(storyText->text(), "تخم‌مرغی غلتید.\nجوجه شد.");
    EXPECT_EQ(storyText->font(), persianFont);

    // Swedish has no story and no font: the English story in the font the text had.
    localization->ChangeLanguage("sv");
    Reopen();
    EXPECT_EQ(storyText->text(), "An egg rolled.\nIt hatched.");
    EXPECT_EQ(storyText->font(), persianFont);

    // An empty story falls back to English too.
    localization->ChangeLanguage("fr");
    Reopen();
    EXPECT_EQ(storyText->text(), "An egg rolled.\nIt hatched.");
}

TEST_F(StoryTextTest, MissingFileMissingStoryAndMissingReference) {
    LoadStory("de");
    EXPECT_TRUE(log.Contains("[StoryNookManager] storyNookTranslations.json not found in Resources!"));
    EXPECT_EQ(storyText->text(), "Translation file missing.");

    // The file appears only after the first opening failed, so this opening has to look for it
    // again. It holds neither German nor English, which leaves nothing to fall back to.
    WriteAsset("storyNookTranslations.json", R"({"fa": "فقط فارسی"})");
    Reopen();
    EXPECT_EQ(storyText->text(), "Translation missing.");

    story->storyText = nullptr;
    Reopen();
    EXPECT_TRUE(log.Contains("[StoryNookManager] StoryNookManager is missing a reference to storyText."));
}

TEST_F(StoryTextTest, WithoutLocalizationManagerTheEnglishStoryShows) {
    WriteAsset("storyNookTranslations.json", R"({"de": "Ein Ei.", "en": "An egg."})");
    LoadStory("de");
    EXPECT_EQ(storyText->text(), "Ein Ei.");
    engine::Destroy(localization->gameObject());
    // Destruction is carried out by the frame, so the manager is gone only after it.
    Frame();
    Reopen();
    EXPECT_EQ(storyText->text(), "An egg.");
}

}  // namespace
