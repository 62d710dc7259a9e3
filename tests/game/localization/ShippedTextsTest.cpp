// The shipped text resources and the scene's localisation, as the game loads them.

#include "LocalizationFixture.h"

#include <set>

#include "engine/text/Font.h"
#include "engine/text/FontAsset.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/localization/CsvText.h"
#include "game/localization/DropdownController.h"
#include "game/localization/FactTextUpdaterUI.h"
#include "game/localization/LanguageTable.h"
#include "game/localization/StoryNookManager.h"
#include "game/localization/TextToTextureGenerator.h"
#include "game/scene/LocalizationObjects.h"

namespace {

// The language codes in the order of InterfaceLanguages. The tests hold the table headers, the
// available languages and the menu indices against this order, so moving a language there means
// moving its column in both CSV files too.
std::vector<std::string> Codes() {
    std::vector<std::string> codes;
    for (const auto& [code, name] : game::InterfaceLanguages()) codes.push_back(code);
    return codes;
}

// The language's own face draws its letters; what it lacks may only be Latin text (the game's
// name, the word RESET, tags, punctuation), and then a fallback face must have it.
void ExpectCovered(const engine::FontAsset& font, const std::string& code, const std::string& key, const std::string& text) {
    std::u32string notLatin, uncovered;
    for (char32_t c : font.MissingCharacters(text)) {
        // The limit is 0x80, so a face may lack ASCII only. The R of RESET (0x52) may come from a
        // fallback face, but é (0xE9) must be in the face itself, although it is a Latin letter.
        if (c >= 0x80) notLatin.push_back(c);
        // FontFor names the face that would be used, which does not yet mean that the face has the
        // character, so it is asked again.
        if (!font.FontFor(c, false).HasCharacter(c)) uncovered.push_back(c);
    }
    EXPECT_TRUE(notLatin.empty()) << code << " " << key << ": the face " << font.Name() << " lacks "
                                  << engine::Utf8::Encode(notLatin);
    EXPECT_TRUE(uncovered.empty()) << code << " " << key << ": no face has " << engine::Utf8::Encode(uncovered);
}

// Runs on the shipped assets but keeps the fixture's own data folder, so save files never touch
// real ones. Tests that need a scene call LoadGameLocalization instead of Load; the others read
// the resources directly.
class ShippedTextsTest : public LocalizationFixture {
protected:
    void SetUp() override {
        LocalizationFixture::SetUp();
        // This must follow the base set-up, which records the shipped folder and then switches to
        // the test's own.
        UseShippedAssets();
        withSystems = [](engine::Engine& e) { e.AddSystem<engine::UiSystem>(); };
    }
    // The localisation as the game scene builds it, with a start button that was there before.
    void LoadGameLocalization(const std::string& language) {
        // The save file has to exist before the scene is built, because the language is taken from
        // it while loading.
        WriteSavedLanguage(language);
        // Resetting first destroys the old engine before the new one is constructed; the
        // assignment alone would have both alive for a moment.
        engine_.reset();
        engine_ = std::make_unique<engine::Engine>();
        withSystems(*engine_);
        engine_->LoadScene([&](engine::Scene& s) {
            s.CreateGameObject("SaveManager")->AddComponent<game::SaveManager>();
            engine::GameObject* canvasObject = s.CreateGameObject("Canvas");
            canvasObject->AddComponent<engine::RectTransform>();
            canvasObject->AddComponent<engine::Canvas>();
            engine::GameObject* start = engine::RectTransform::Create(s, "StartButton", canvasObject->transform())->gameObject();
            engine::Transform* face = engine::RectTransform::Create(s, "ButtonTopPart", start->transform())->transform();
            startLabel = engine::RectTransform::Create(s, "Label", face)->gameObject()->AddComponent<engine::Text>();
            // This is the text the label had before. Seeing a translation there later proves that
            // BuildLocalization took over an existing label.
            startLabel->SetText("PLAY");
            engine::GameObject* settings = engine::RectTransform::Create(s, "SettingsPopup", canvasObject->transform())->gameObject();
            game::LocalizationSceneOptions options;
            options.canvas = canvasObject->transform();
            options.languageMenuParent = settings->transform();
            options.startButton = start->transform();
            options.texts = {{startLabel, "Play", false, true}};
            refs = game::BuildLocalization(s, options);
            // The popup is closed only after the menu was built inside it. Opening it later
            // enables the menu at a time when the table is loaded, which is when it can list the
            // languages.
            settings->SetActive(false);
        });
        engine_->Step(1.0 / 60);
        // Load normally fills these pointers. The fixture's rtl pointer stays null here, so tests
        // of this class must not use it.
        localization = refs.localization;
        fonts = refs.fonts;
    }
    game::LocalizationRefs refs;
    engine::Text* startLabel = nullptr;
};

TEST_F(ShippedTextsTest, InterfaceTableHasEveryLanguageAndEveryText) {
    const auto csv = engine::Resources::LoadText("defaultLocalization");
    ASSERT_TRUE(csv);
    const auto lines = game::SplitText(*csv, "\n", false);
    const auto header = game::SplitCSVLine(lines.at(0));
    // The first header cell names the key column and is not a language.
    std::vector<std::string> codes(header.begin() + 1, header.end());
    EXPECT_EQ(codes, Codes()) << "the 27 languages in menu order";
    std::set<std::string> keys;
    for (std::size_t l = 1; l < lines.size(); ++l) {
        const auto cells = game::SplitCSVLine(lines[l]);
        // This stops the test at once, because the loops below use a cell's index to look up its
        // header.
        ASSERT_EQ(cells.size(), header.size()) << lines[l];
        // The insert reports false when the key is already in the set, which is how a repeated row
        // is found.
        EXPECT_TRUE(keys.insert(cells[0]).second) << "repeated key " << cells[0];
        for (std::size_t c = 1; c < cells.size(); ++c) EXPECT_FALSE(game::TrimText(cells[c]).empty()) << cells[0] << " " << header[c];
        if (cells[0] == "PleaseRead")
            for (std::size_t c = 1; c < cells.size(); ++c) {
                // The link ids are not translated, so each language must carry both tags letter
                // for letter.
                EXPECT_NE(cells[c].find("<link=\"terms\">"), std::string::npos) << header[c];
                EXPECT_NE(cells[c].find("<link=\"privacy\">"), std::string::npos) << header[c];
            }
        if (cells[0] == "ResetWarning" || cells[0] == "ResetInputError") {
            for (std::size_t c = 1; c < cells.size(); ++c) {
                EXPECT_NE(cells[c].find("RESET"), std::string::npos) << "the word to type stays RESET in " << header[c];
            }
        }
    }
    // The special checks above run only when their row turns up, so a missing row would pass
    // unnoticed without this list.
    for (const char* key : {"PleaseRead", "ResetWarning", "ResetInputError", "Play", "PlayAgain", "Close", "Language"})
        EXPECT_TRUE(keys.count(key)) << key;
}

TEST_F(ShippedTextsTest, EachLanguageFontDrawsThatLanguagesTexts) {
    LoadGameLocalization("en");
    ASSERT_EQ(localization->GetAvailableLanguages(), Codes());
    for (const std::string& code : Codes()) {
        // Changing the language replaces localizedText, so the loop below sees the texts of this
        // language alone.
        localization->ChangeLanguage(code);
        auto body = fonts->GetFontForLanguage(code);
        auto header = fonts->GetHeaderFontForLanguage(code);
        // Both fonts are dereferenced below, so a missing one has to end the test here.
        ASSERT_TRUE(body && header) << code << ": fonts-noto-core and fonts-noto-cjk are needed";
        for (const auto& [key, text] : localization->localizedText) {
            ExpectCovered(*body, code, key, text);
            ExpectCovered(*header, code + " header", key, text);
        }
    }
}

TEST_F(ShippedTextsTest, FactsAndStoriesExistInEveryLanguage) {
    const auto csv = engine::Resources::LoadText(game::TextToTextureGenerator::FactsResourceName);
    ASSERT_TRUE(csv);
    const auto rows = game::SplitText(*csv, "\r\n", false);
    // Row 0 is the header, so at least 33 lines are needed in total.
    ASSERT_GE(rows.size(), 2u + 31u) << "a fact for every day of a month";
    // Unlike the interface table this one has no key column, so its header is compared with the
    // codes as a whole.
    EXPECT_EQ(game::SplitText(rows[0], ",", true), Codes());
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const auto cells = game::SplitCSVLine(rows[r]);
        ASSERT_EQ(cells.size(), Codes().size()) << rows[r];
        for (const auto& cell : cells) EXPECT_FALSE(cell.empty()) << rows[r];
    }
    const auto story = engine::Resources::LoadText(game::StoryNookManager::StoryResourceName);
    ASSERT_TRUE(story);
    std::set<std::string> stories;
    for (const std::string& code : Codes()) {
        const auto text = game::StoryNookManager::ExtractTranslation(*story, code);
        ASSERT_TRUE(text && !text->empty()) << code;
        // A story has more than one line, so a line break must survive the extraction.
        EXPECT_NE(text->find('\n'), std::string::npos) << code;
        // A code that was given the text of another language would not be empty, but it would show
        // up here as a repeat.
        EXPECT_TRUE(stories.insert(*text).second) << code << " repeats another language's story";
    }
}

TEST_F(ShippedTextsTest, GameSceneLocalizationFollowsTheLanguage) {
    // The clock is set before loading so that the fact is chosen for this date.
    device.utcNow = 1735689600;  // 1 January: the first fact
    LoadGameLocalization("ja");
    EXPECT_EQ(startLabel->text(), "プレイ");
    // The selected fact is kept in English even though Japanese is active; the panel below shows
    // the Japanese wording of the same fact.
    EXPECT_EQ(refs.factPicture->selectedFact, "A hen turns her eggs up to fifty times a day so the yolk does not stick to the shell.");

    refs.factPanel->gameObject()->SetActive(true);
    EXPECT_EQ(refs.factPanel->factTextUI->text(), "めんどりは黄身が殻にくっつかないように、1日に最大50回ほど卵を転がします。");
    EXPECT_EQ(refs.factPanel->headerTextUI->text(), "今日のたまご豆知識");

    // The language menu in the settings popup lists the 27 languages and switches to Persian.
    refs.languageMenu->gameObject()->transform()->parent()->gameObject()->SetActive(true);
    engine_->Step(1.0 / 60);
    engine::Dropdown* menu = refs.languageMenu->dropdown.get();
    ASSERT_EQ(menu->options.size(), 27u);
    // The saved "ja" is the ninth code, so its index is 8.
    EXPECT_EQ(menu->value(), 8);
    EXPECT_EQ(menu->transform()->childCount(), 4) << "the open list is told apart by a fifth child";
    // Index 25 is the last but one of 27 entries, right before "ar" at 26.
    menu->SetValue(25);
    EXPECT_EQ(localization->currentLanguage, "fa");
    EXPECT_EQ(startLabel->text(), "بازی");
    EXPECT_TRUE(startLabel->isRightToLeftText());
    // The fact panel was already open, so this shows that it follows a change made while it is
    // visible.
    EXPECT_EQ(refs.factPanel->factTextUI->horizontalAlignment(), engine::HorizontalAlignment::Right);

    refs.storyPanel->gameObject()->SetActive(true);
    // The length counts bytes, not letters. Persian letters take two bytes each in UTF-8, so 20
    // bytes are the first word (8), a space (1) and five and a half letters of the second word.
    // Both sides are cut at the same byte, so the split letter does no harm.
    EXPECT_EQ(refs.storyPanel->storyText->text().substr(0, 20), std::string("روزی روزگاری، در حیاط آرام یک مزرعه").substr(0, 20));
    EXPECT_EQ(refs.storyPanel->storyText->font(), fonts->GetFontForLanguage("fa"));
}

}  // namespace
