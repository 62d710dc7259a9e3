/*
 * Checks which text and which font asset a translated label ends up with. The scene builder passed
 * to Load calls AuthorFonts and AddLabel, the first frame applies the saved language "en", and
 * ChangeLanguage then refreshes the labels that exist. Fonts are compared by pointer, so the
 * assets may share one face. The last two tests look at glyph coverage of installed fonts and at
 * the rebuilt language list instead.
 */
#include "LocalizationFixture.h"

#include "engine/text/Font.h"
#include "engine/text/FontAsset.h"
#include "engine/text/FontCatalog.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"
#include "game/localization/LocalizedText.h"

namespace {

using FontPtr = std::shared_ptr<engine::FontAsset>;

// Distinct font assets on one installed face: what matters here is which asset a text gets.
FontPtr MakeFont(const std::string& name) {
    auto face = engine::FontCatalog::Shared().FindFont("Noto Sans");
    // Null tells SetUp that the face is not installed, so nothing here may use the result before
    // that check.
    if (!face) return nullptr;
    return std::make_shared<engine::FontAsset>(name, face, face, &engine::FontCatalog::Shared());
}

class LocalizedTextTest : public LocalizationFixture {
protected:
    void SetUp() override {
        LocalizationFixture::SetUp();
        enBody = MakeFont("en body");
        enHeader = MakeFont("en header");
        deBody = MakeFont("de body");
        deBodyLater = MakeFont("de body later");
        arBody = MakeFont("ar body");
        menu = MakeFont("menu");
        original = MakeFont("scene font");
        // The fonts all come from the same face, so one check covers them. If they were null,
        // comparisons between them would hold without proving anything. Skipping here also keeps
        // the test body from running.
        if (!enBody) GTEST_SKIP() << "Noto Sans is not installed";
        WriteAsset("defaultLocalization.csv",
                   "Key,en,de,ar,sv\n"
                   "Title,Eggfield,Eierfeld,حقل البيض,Äggfältet\n"
                   "Play,Play,Spielen,العب,Spela\n");
        WriteSavedLanguage("en");
    }

    // A text object with its translated-text component, added in the scene builder.
    engine::Text* AddLabel(engine::Scene& s, const std::string& key, bool header = false, bool menuText = false) {
        engine::GameObject* go = s.CreateGameObject("Label " + key);
        auto* t = go->AddComponent<engine::Text>();
        // Starting from a known font lets a test tell a label that was left alone from one that
        // was given a font.
        t->SetFont(original);
        auto* l = go->AddComponent<game::LocalizedText>();
        l->localizationKey = key;
        l->isHeaderText = header;
        l->isMenuText = menuText;
        return t;
    }

    // Fills the font list with the cases a lookup must handle. Call it inside the scene builder:
    // it needs the font manager, which Load creates before running the builder. The outcome is en
    // with both fonts, de with deBodyLater and enHeader merged from its two entries, and ar with a
    // body font only.
    void AuthorFonts(engine::Scene& s) {
        auto* f = s.FindObjectOfType<game::FontManager>(true);
        f->languageFonts = {
            {"en", "English"},
            {"de", "Deutsch"},
            {"", "no code"},
            {"de", "Deutsch again"},
            {"ar", "Arabic"},
        };
        f->languageFonts[0].fontAsset = enBody;
        f->languageFonts[0].headerFontAsset = enHeader;
        f->languageFonts[1].fontAsset = deBody;
        f->languageFonts[1].headerFontAsset = enHeader;
        f->languageFonts[2].fontAsset = arBody;  // ignored: no code
        f->languageFonts[3].fontAsset = deBodyLater;  // no header font: the earlier one stays
        f->languageFonts[4].fontAsset = arBody;
    }

    FontPtr enBody, enHeader, deBody, deBodyLater, arBody, menu, original;
};

TEST_F(LocalizedTextTest, FontsFollowTheLanguageAndKeepTheLastOneWhereALanguageHasNone) {
    engine::Text *body = nullptr, *header = nullptr, *menuText = nullptr, *menuAndHeader = nullptr;
    Load(true, [&](engine::Scene& s) {
        AuthorFonts(s);
        body = AddLabel(s, "Play");
        header = AddLabel(s, "Title", true);
        menuText = AddLabel(s, "Play", false, true);
        menuAndHeader = AddLabel(s, "Title", true, true);
    });
    EXPECT_EQ(fonts->GetFontForLanguage("de"), deBodyLater);
    EXPECT_EQ(fonts->GetHeaderFontForLanguage("de"), enHeader);
    EXPECT_EQ(fonts->GetFontForLanguage(""), nullptr);
    EXPECT_EQ(fonts->GetHeaderFontForLanguage("ar"), nullptr) << "no fallback to the body font";

    // One language change with the text and fonts expected after it.
    struct Step {
        const char* code;
        const char* bodyText;
        FontPtr bodyFont, headerFont;
    };
    // The order matters, because a font that a language lacks is carried over from the step
    // before. Swedish expects arBody only because Arabic comes right before it; after German it
    // would be deBodyLater.
    const Step steps[] = {
        {"en", "Play", enBody, enHeader},
        {"de", "Spielen", deBodyLater, enHeader},
        // Arabic has no header font: headers keep the one they had.
        {"ar", "العب", arBody, enHeader},
        // Swedish has no fonts at all.
        {"sv", "Spela", arBody, enHeader},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.code);
        // English is already active from the save file, so the first step checks the state that
        // loading alone produced.
        if (std::string(step.code) != "en") localization->ChangeLanguage(step.code);
        EXPECT_EQ(body->text(), step.bodyText);
        EXPECT_EQ(body->font(), step.bodyFont);
        EXPECT_EQ(header->font(), step.headerFont);
        // No menu font: menu texts take the English body font, and the menu flag beats the header flag.
        EXPECT_EQ(menuText->font(), enBody);
        EXPECT_EQ(menuAndHeader->font(), enBody);
    }
    fonts->menuFont = menu;
    // Setting menuFont does not touch the labels here; the language change hands it out. Going
    // from Swedish to German also shows that the text of a menu label still follows the language
    // while its font does not.
    localization->ChangeLanguage("de");
    EXPECT_EQ(menuText->font(), menu);
    EXPECT_EQ(menuAndHeader->font(), menu);
    EXPECT_EQ(menuAndHeader->text(), "Eierfeld");
}

TEST_F(LocalizedTextTest, MenuTextsKeepTheirFontWithNeitherMenuNorEnglishFont) {
    engine::Text* menuText = nullptr;
    // AuthorFonts is left out on purpose, so there is neither a menu font nor an English one to
    // fall back on. The label is still translated and only its font stays.
    Load(true, [&](engine::Scene& s) { menuText = AddLabel(s, "Play", false, true); });
    EXPECT_EQ(menuText->text(), "Play");
    EXPECT_EQ(menuText->font(), original);
}

TEST_F(LocalizedTextTest, ScreenAndWorldTextsOfOneObjectBothChangeAndKeysAreTrimmed) {
    engine::Text* screen = nullptr;
    engine::WorldText* world = nullptr;
    engine::Text* missing = nullptr;
    Load(true, [&](engine::Scene& s) {
        AuthorFonts(s);
        engine::GameObject* go = s.CreateGameObject("Both");
        screen = go->AddComponent<engine::Text>();
        world = go->AddComponent<engine::WorldText>();
        // The blanks and the tab around the key must be dropped before the lookup, or "Title"
        // would not be found.
        go->AddComponent<game::LocalizedText>()->localizationKey = "  Title\t";
        missing = AddLabel(s, "NotInTheTable");
    });
    localization->ChangeLanguage("ar");
    EXPECT_EQ(screen->text(), "حقل البيض");
    EXPECT_EQ(world->text(), "حقل البيض");
    EXPECT_TRUE(screen->isRightToLeftText());
    EXPECT_TRUE(world->isRightToLeftText());
    EXPECT_EQ(world->font(), arBody);
    // A key without a row in the table is shown as it is.
    EXPECT_EQ(missing->text(), "NotInTheTable");
}

TEST_F(LocalizedTextTest, ATextEnabledLaterShowsTheCurrentLanguage) {
    engine::Text* late = nullptr;
    Load(true, [&](engine::Scene& s) {
        late = AddLabel(s, "Play");
        late->gameObject()->SetActive(false);
    });
    // Changing the language while the object is inactive already refreshes it.
    localization->ChangeLanguage("de");
    EXPECT_EQ(late->text(), "Spielen");
    // The label already reads "Spielen" at this point, so without this other text the last check
    // would pass even if enabling did no refresh.
    late->SetText("stale");
    late->gameObject()->SetActive(true);
    EXPECT_EQ(late->text(), "Spielen");
}

TEST_F(LocalizedTextTest, WithoutTextComponentOrManagersNothingChanges) {
    game::LocalizedText* bare = nullptr;
    Load(true, [&](engine::Scene& s) {
        bare = s.CreateGameObject("Bare")->AddComponent<game::LocalizedText>();
        bare->localizationKey = "Play";
    });
    EXPECT_TRUE(log.Contains("[LocalizedText] LocalizedText on Bare needs a text component on the same object."));
    // There is nothing to assert here: the call only has to cope with an object that has no text
    // component.
    bare->UpdateText();

    engine::Text* label = nullptr;
    // Loading again destroys the first engine together with its scene, so bare must not be used
    // from here on.
    Load(false, [&](engine::Scene& s) { label = AddLabel(s, "Play"); });
    engine::Destroy(fonts->gameObject());
    Frame();
    // This text differs from both the key and the translation, so a refresh of either kind would
    // show.
    label->SetText("as authored");
    localization->ChangeLanguage("de");
    EXPECT_EQ(label->text(), "as authored") << "no font manager: texts stay as they are";
}

TEST_F(LocalizedTextTest, CoverageCheckAsksTheFontsOwnFace) {
    auto& catalog = engine::FontCatalog::Shared();
    auto latin = catalog.GetFontAsset("Noto Sans");
    auto arabic = catalog.GetFontAsset("Noto Sans Arabic");
    auto japanese = catalog.GetFontAsset("Noto Sans CJK JP");
    // Noto Sans needs no check of its own, since SetUp has already skipped the test without it.
    if (!arabic || !japanese) GTEST_SKIP() << "Noto Arabic or CJK fonts are not installed";
    EXPECT_TRUE(game::LocalizedText::CanFontRenderText(latin, "Spielen, Çok güzel! Привет"));
    // The Arabic face is in the same catalog at this point, so a false result shows that other
    // installed faces do not count.
    EXPECT_FALSE(game::LocalizedText::CanFontRenderText(latin, "حقل البيض"));
    EXPECT_TRUE(game::LocalizedText::CanFontRenderText(arabic, "حقل البيض"));
    EXPECT_TRUE(game::LocalizedText::CanFontRenderText(japanese, "たまご畑"));
    EXPECT_FALSE(game::LocalizedText::CanFontRenderText(nullptr, "a"));
}

TEST_F(LocalizedTextTest, ClearAndPopulateListsTheLanguagesWithoutFonts) {
    // The list starts with five entries that carry fonts, so the checks below prove that the old
    // entries are replaced and not added to.
    Load(false, [&](engine::Scene& s) { AuthorFonts(s); });
    fonts->ClearAndPopulateLanguages();
    ASSERT_EQ(fonts->languageFonts.size(), 27u);
    // First, middle and last entry pin the order: "en" at 0, Azerbaijani at 13 and "ar" at 26.
    EXPECT_EQ(fonts->languageFonts.front().languageCode, "en");
    EXPECT_EQ(fonts->languageFonts[13].languageName, "Azərbaycan");
    EXPECT_EQ(fonts->languageFonts.back().languageCode, "ar");
    for (const auto& pair : fonts->languageFonts) EXPECT_FALSE(pair.fontAsset || pair.headerFontAsset);
}

}  // namespace
