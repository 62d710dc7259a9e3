/*
 * Checks which language is chosen at start, how texts are looked up in the CSV table, and what a
 * language change does to labels, alignment, the save and the loaded event. The table, the saved
 * code and the device language are written first, and the load then makes the manager read them.
 * After that the tests call the manager directly and look at its fields, the save file and the
 * captured log. The manager's event and instance are static, so subscriptions are made before or
 * after the load depending on whether its own event should count.
 */
#include "LocalizationFixture.h"

#include "engine/ui/Text.h"
#include "game/localization/LocalizedText.h"

using engine::SystemLanguage;

namespace {

// The Quote row has commas and doubled quotes inside quoted cells, so a plain split at commas
// would shift its later columns.
const char* kTable =
    "Key,en,de,fr,ar,fa,he\n"
    "Play,Play,Spielen,Jouer,العب,بازی,שחק\n"
    "Quote,\"Say \"\"hi\"\", friend\",\"Sag \"\"hallo\"\", Freund\",Salut,مرحبا,سلام,שלום\n";

class LanguageChoiceTest : public LocalizationFixture {};

TEST_F(LanguageChoiceTest, ChoosesSavedThenDeviceLanguageAndSavesOnlyWhatItDetected) {
    struct Case {
        const char* saved;  // nullptr: no save manager in the scene
        SystemLanguage device;
        const char* chosen;
        const char* savedAfter;
    };
    // A saved code wins over the device, and an empty one counts as not saved. The table does have
    // a he column, yet a Hebrew device ends on en, so standing in the table is not enough for
    // detection to choose a language.
    const Case cases[] = {
        {"fr", SystemLanguage::German, "fr", "fr"},
        {"", SystemLanguage::German, "de", "de"},
        {"", SystemLanguage::Arabic, "ar", "ar"},
        // Outside the map, and a detected language the table lacks.
        {"", SystemLanguage::Ukrainian, "en", "en"},
        {"", SystemLanguage::Hebrew, "en", "en"},
        {"", SystemLanguage::Unknown, "en", "en"},
        // Saved code the table lacks: the first column is used, the save keeps the old code.
        {"xx", SystemLanguage::German, "en", "xx"},
        {nullptr, SystemLanguage::French, "fr", "<no file>"},
    };
    for (const Case& c : cases) {
        // Each case needs its own save file and scene, so the fixture is set up again here and
        // torn down at the end of the loop body.
        SetUp();
        WriteAsset("defaultLocalization.csv", kTable);
        // An empty string still writes a save, one without a chosen language; only nullptr leaves
        // the save out, and the load below then leaves out the save manager as well.
        if (c.saved) WriteSavedLanguage(c.saved);
        device.systemLanguage = c.device;
        log.lines.clear();
        Load(c.saved != nullptr);
        SCOPED_TRACE(std::string("saved ") + (c.saved ? c.saved : "<none>"));
        EXPECT_EQ(localization->currentLanguage, c.chosen);
        EXPECT_EQ(SavedLanguage(), c.savedAfter);
        // The warning belongs to the one case with an unknown saved code. The null pointer is
        // replaced first, because a std::string must not be built from it.
        EXPECT_EQ(log.Contains("Current language not found. Falling back to en"), std::string(c.saved ? c.saved : "") == "xx");
        EXPECT_EQ(log.Contains("SaveManager instance not found when trying to save detected language."), c.saved == nullptr);
        TearDown();
    }
}

TEST_F(LanguageChoiceTest, TableTextsOfTheCurrentLanguageWithKeysForMissingEntries) {
    WriteAsset("defaultLocalization.csv",
               "Key,en,de,en,fr\r\n"          // a repeated code is listed once
               "Play,Play,Spielen,PLAY,Jouer\r\n"
               "\r\n"
               "Play,Again,Nochmal,x,Encore\n"  // a repeated key keeps its first text
               "Short,Short,Kurz\n"             // too few cells for the French column
               ",Orphan,Waise,x,Orphelin\n"      // no key: adds nothing
               "  ,Blank,Leer,x,Vide\n"
               "  Spaced  ,  Spaced  ,x,y,  Espacé  \n");
    // French is the last column, index 4, behind the repeated "en". Rows that are too short, or
    // columns that are renumbered after the repeat is dropped, therefore show up in the lookups
    // below.
    WriteSavedLanguage("fr");
    Load(true);
    EXPECT_EQ(localization->GetAvailableLanguages(), (std::vector<std::string>{"en", "de", "fr"}));
    EXPECT_EQ(localization->GetAvailableLanguageNames(), (std::vector<std::string>{"English", "Deutsch", "Français"}));
    // The French texts stay in their own column though "en" appears twice before them.
    EXPECT_EQ(localization->GetLocalizedValue("Play"), "Jouer");
    EXPECT_EQ(localization->GetLocalizedValue("Spaced"), "Espacé");
    // The row has three cells and French would be the fifth, so the key itself is the answer, as
    // it is for a key that does not exist.
    EXPECT_EQ(localization->GetLocalizedValue("Short"), "Short");
    EXPECT_EQ(localization->GetLocalizedValue(""), "") << "rows without a key add nothing";
    EXPECT_EQ(localization->GetLocalizedValue("", "de"), "");
    EXPECT_EQ(localization->GetLocalizedValue("NoSuchKey"), "NoSuchKey");
    EXPECT_TRUE(log.Contains("[LocalizationManager] Loaded localization data from fallback file."));
}

TEST_F(LanguageChoiceTest, FallbackLanguageLookupReadsQuotedCellsWhole) {
    WriteAsset("defaultLocalization.csv", "Key,en,de\nPlay,Play,Spielen\nLonely,,\nQuote,\"A, b\",\"C, \"\"d\"\"\"\n");
    WriteSavedLanguage("en");
    Load(true);
    // The lookup asks the current language's table first, so the entry is removed here to make the
    // call go on to the German column of the file.
    localization->localizedText.erase("Quote");
    EXPECT_EQ(localization->GetLocalizedValue("Quote", "de"), "C, \"d\"");
    EXPECT_EQ(localization->GetLocalizedValue("Play", "de"), "Play") << "the current table answers first";
    EXPECT_EQ(localization->GetLocalizedValue("Missing", "de"), "Missing");
    // A language without a column ends the same way as an unknown key: the key comes back.
    EXPECT_EQ(localization->GetLocalizedValue("Quote", "sv"), "Quote");
}

TEST_F(LanguageChoiceTest, MissingOrTooShortTableLeavesKeysAndStillRaisesTheEvent) {
    int raised = 0;
    // Subscribed before the load, because the event is raised during it. A missing table must
    // still raise it once, so that whoever waits for the texts goes on.
    auto loaded = game::LocalizationManager::OnLocalizationLoaded.Subscribe([&] { ++raised; });
    WriteSavedLanguage("de");
    engine::Text* label = nullptr;
    Load(true, [&](engine::Scene& s) {
        engine::GameObject* go = s.CreateGameObject("Label");
        label = go->AddComponent<engine::Text>();
        go->AddComponent<game::LocalizedText>()->localizationKey = "Play";
    });
    EXPECT_TRUE(log.Contains("[LocalizationManager] Fallback localization file not found in Resources."));
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(label->text(), "Play");

    // A new scene replaces the first one, so the label pointer from above is not used from here
    // on.
    SetUp();
    WriteAsset("defaultLocalization.csv", "Key,en,de\n\n");
    Load(false);
    EXPECT_TRUE(log.Contains("CSV does not contain enough data."));
    EXPECT_TRUE(localization->GetAvailableLanguages().empty());
    // The header row does name de, but a table without any text rows adds no languages, so the
    // change is refused.
    localization->ChangeLanguage("de");
    EXPECT_TRUE(log.Contains("Language not supported: de"));
}

TEST_F(LanguageChoiceTest, ChangingLanguageSavesRefreshesAlignsAndRaisesTheEvent) {
    WriteAsset("defaultLocalization.csv", kTable);
    WriteSavedLanguage("en");
    engine::Text* label = nullptr;
    engine::Text* aligned = nullptr;
    game::LocalizedText* localized = nullptr;
    Load(true, [&](engine::Scene& s) {
        engine::GameObject* go = s.CreateGameObject("Label");
        label = go->AddComponent<engine::Text>();
        localized = go->AddComponent<game::LocalizedText>();
        localized->localizationKey = "Play";
        aligned = s.CreateGameObject("Aligned")->AddComponent<engine::Text>();
        // Center and Top differ from every alignment expected below, so each one found there must
        // have been set by the language change.
        aligned->SetAlignment(engine::HorizontalAlignment::Center, engine::VerticalAlignment::Top);
    });
    // Only the texts in this list get their alignment from the manager; the label is left out of
    // it.
    rtl->textElements.push_back(aligned);
    // A text on an inactive object refreshes too.
    label->gameObject()->SetActive(false);
    int raised = 0;
    // Subscribed after the load, so the event raised by loading is not counted and the four
    // changes bring the count to exactly 4.
    auto loaded = game::LocalizationManager::OnLocalizationLoaded.Subscribe([&] { ++raised; });

    struct Step {
        const char* code;
        const char* text;
        bool rtlFlag;
        engine::HorizontalAlignment alignment;
    };
    const Step steps[] = {
        {"ar", "العب", true, engine::HorizontalAlignment::Right},
        {"fa", "بازی", true, engine::HorizontalAlignment::Right},
        // Hebrew reads right to left, yet only Arabic and Persian switch the texts over.
        {"he", "שחק", false, engine::HorizontalAlignment::Left},
        {"de", "Spielen", false, engine::HorizontalAlignment::Left},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.code);
        const int before = raised;
        localization->ChangeLanguage(step.code);
        EXPECT_EQ(localization->currentLanguage, step.code);
        EXPECT_EQ(SavedLanguage(), step.code);
        EXPECT_EQ(label->text(), step.text);
        EXPECT_EQ(label->isRightToLeftText(), step.rtlFlag);
        EXPECT_EQ(aligned->horizontalAlignment(), step.alignment);
        EXPECT_EQ(aligned->verticalAlignment(), engine::VerticalAlignment::Middle);
        EXPECT_EQ(raised, before + 1);
    }
    // The manager does count Hebrew as right to left here, although changing to it leaves the
    // label's flag off; the two answers come from different rules.
    EXPECT_TRUE(localization->IsRightToLeftLanguage("he"));
    EXPECT_FALSE(localization->IsRightToLeftLanguage("de"));
    EXPECT_EQ(localization->GetLocalizedValue("Quote"), "Sag \"hallo\", Freund");

    // A code the table lacks changes nothing and raises nothing.
    log.lines.clear();
    localization->ChangeLanguage("sv");
    // The refusal has to be the only line logged, so nothing else was reported on the way.
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.Contains("[LocalizationManager] Language not supported: sv"));
    EXPECT_EQ(localization->currentLanguage, "de");
    EXPECT_EQ(SavedLanguage(), "de");
    EXPECT_EQ(raised, 4);
}

TEST_F(LanguageChoiceTest, WithoutAlignmentManagerTheChangeGoesOnAndSaysSo) {
    WriteAsset("defaultLocalization.csv", kTable);
    WriteSavedLanguage("en");
    Load(true);
    engine::Destroy(rtl->gameObject());
    // The destroyed object needs a frame to be gone; without it the manager could still be found
    // when the language changes.
    Frame();
    localization->ChangeLanguage("ar");
    EXPECT_EQ(localization->GetLocalizedValue("Play"), "العب");
    EXPECT_TRUE(log.Contains("RTLTextManager instance not found"));
}

TEST_F(LanguageChoiceTest, CacheRoundTripInTheDataFolder) {
    WriteAsset("defaultLocalization.csv", kTable);
    WriteSavedLanguage("de");
    Load(true);
    // Nothing has been cached in the new data folder, so this returns false, and the texts from
    // the table stay in use.
    EXPECT_FALSE(localization->LoadCSVFromCache());
    EXPECT_TRUE(log.Contains("No cached localization data found."));
    localization->SaveCSVToCache("Key,en,de\nPlay,Go,Los\n");
    EXPECT_TRUE(log.Contains("Localization data saved to cache at: " + (root / "data" / "localization.csv").string()));
    EXPECT_TRUE(localization->LoadCSVFromCache());
    // The cached table replaces the loaded one while the language stays German, so Play changes
    // from Spielen to Los.
    EXPECT_EQ(localization->GetLocalizedValue("Play"), "Los");
}

TEST_F(LanguageChoiceTest, ASecondManagerRemovesItself) {
    WriteAsset("defaultLocalization.csv", kTable);
    game::LocalizationManager* second = nullptr;
    int raised = 0;
    auto loaded = game::LocalizationManager::OnLocalizationLoaded.Subscribe([&] { ++raised; });
    Load(false, [&](engine::Scene& s) {
        // The fixture's manager takes the instance, so this one destroys its object during the
        // load. The pointer is stale afterwards, which is why the object is searched for by name
        // below.
        second = s.CreateGameObject("Second")->AddComponent<game::LocalizationManager>();
    });
    EXPECT_EQ(game::LocalizationManager::Instance.get(), localization);
    EXPECT_EQ(engine().scene().Find("Second"), nullptr);
    // A second event would mean that the surplus manager had loaded the table too before it went.
    EXPECT_EQ(raised, 1);
}

}  // namespace
