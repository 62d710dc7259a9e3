/*
 * Checks how the fact of the day is picked from a CSV table, translated, shown on a panel and
 * drawn into a texture. A test writes the table and sets the device clock, then loads a scene
 * whose generator reads both, so this preparation has to come before the load. The results are
 * read from the generator's fields, the captured log, the material and the PNG file under the data
 * folder. Tests that loop over cases call SetUp and TearDown themselves to start each case with a
 * new scene and data folder.
 */
#include "LocalizationFixture.h"

#include <fstream>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/text/FontCatalog.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/localization/FactTextUpdaterUI.h"
#include "game/localization/TextToTextureGenerator.h"

namespace {

constexpr std::int64_t kFirstOfJanuary2025 = 1735689600;  // 00:00 UTC
// Unix time gives every day exactly 86400 seconds, so adding whole multiples to the constant above
// lands on midnight UTC of a later day.
constexpr std::int64_t kDay = 86400;

// The first row holds the language codes, the second the headers, and the facts start in the
// third. Fact rows have three cells whatever codes are passed, and the numbers start at 1, so a
// text names its place in the table.
std::string FactsCsv(int facts, const std::string& codes = "en,de,fr") {
    std::string csv = codes + "\r\nEGG FACTS,EIER-FAKTEN,FAITS\r\n";
    for (int i = 1; i <= facts; ++i)
        csv += "Fact " + std::to_string(i) + ",Fakt " + std::to_string(i) + ",Fait " + std::to_string(i) + "\r\n";
    return csv;
}

// Width and height from a PNG file's header.
bool PngSize(const std::string& path, int& width, int& height) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> head(24);
    // A file with fewer than 24 bytes fails here, and the caller's width and height stay as they
    // were.
    if (!in.read(reinterpret_cast<char*>(head.data()), 24)) return false;
    if (head[1] != 'P' || head[2] != 'N' || head[3] != 'G') return false;
    // The size follows the 8-byte signature and the 8 bytes of chunk length and type, with the
    // highest byte first. A height of 301 is stored as 0, 0, 1, 45, which is 256 + 45. The bytes
    // are unsigned, so values above 127 do not turn negative when widened.
    width = (head[16] << 24) | (head[17] << 16) | (head[18] << 8) | head[19];
    height = (head[20] << 24) | (head[21] << 16) | (head[22] << 8) | head[23];
    return true;
}

class FactOfTheDayTest : public LocalizationFixture {
protected:
    // A generator without a font: it picks the fact but draws nothing.
    void LoadGenerator(const std::function<void(game::TextToTextureGenerator&)>& author = {}) {
        // The author callback runs while the scene is being built, right after the component is
        // added, so its fields are in place before the generator starts work. An empty function is
        // skipped.
        Load(true, [&](engine::Scene& s) {
            generator = s.CreateGameObject("FactGenerator")->AddComponent<game::TextToTextureGenerator>();
            if (author) author(*generator);
        });
    }
    // Belongs to the scene of the latest load, so every case has to load again before using it.
    game::TextToTextureGenerator* generator = nullptr;
};

TEST_F(FactOfTheDayTest, TheFactFollowsTheUtcDayOfTheYear) {
    struct Case {
        int facts;
        std::int64_t day;  // days after 1 January
        const char* fact;
    };
    // The index is the number of days since 1 January modulo the number of facts: 364 % 31 = 23,
    // which is Fact 24, and 30 % 30 = 0 starts over at Fact 1. With a single fact the remainder is
    // always 0.
    const Case cases[] = {
        {30, 0, "Fact 1"},
        {30, 29, "Fact 30"},
        {30, 30, "Fact 1"},
        {31, 30, "Fact 31"},
        {31, 364, "Fact 24"},  // 31 December: day 365
        {1, 200, "Fact 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.facts) + " facts, day " + std::to_string(c.day + 1));
        // The framework has already called SetUp once and will call TearDown once more after the
        // loop, so both have to bear being called twice in a row.
        SetUp();
        WriteAsset("Normalized_Translated_Facts.csv", FactsCsv(c.facts));
        // Late in the evening UTC: the UTC date counts, not the device's.
        device.utcNow = kFirstOfJanuary2025 + c.day * kDay + 23 * 3600;
        // At 23:00 UTC a device three hours ahead already shows 02:00 of the next day, so a choice
        // by local date would give the following fact.
        device.utcOffsetSeconds = 3 * 3600;
        LoadGenerator();
        EXPECT_EQ(generator->selectedFact, c.fact);
        EXPECT_EQ(generator->paragraphText, c.fact);
        TearDown();
    }
}

TEST_F(FactOfTheDayTest, TranslationsAndHeadersByLanguageWithTheirFallbacks) {
    WriteAsset("Normalized_Translated_Facts.csv",
               "de,en,fr\nEIER-FAKTEN,EGG FACTS\nFakt eins,Fact one,\nFakt zwei,Fact two\n");
    // Day 2 of the year with two facts gives index 1 % 2 = 1, the second fact row.
    device.utcNow = kFirstOfJanuary2025 + kDay;  // the second fact
    LoadGenerator();
    // The English column need not come first.
    EXPECT_EQ(generator->selectedFact, "Fact two");
    EXPECT_EQ(generator->GetFactInLanguage("de"), "Fakt zwei");
    // The row is shorter than the French column, and "sv" has no column: the row's first cell.
    EXPECT_EQ(generator->GetFactInLanguage("fr"), "Fakt zwei");
    EXPECT_EQ(generator->GetFactInLanguage("sv"), "Fakt zwei");
    EXPECT_EQ(generator->GetHeaderInLanguage("de"), "EIER-FAKTEN");
    // Headers fall back differently: an unknown code gets the English column, while a known code
    // whose cell is beyond the end of the row gets the first cell.
    EXPECT_EQ(generator->GetHeaderInLanguage("sv"), "EGG FACTS");
    EXPECT_EQ(generator->GetHeaderInLanguage("fr"), "EIER-FAKTEN") << "header row too short: its first cell";
}

TEST_F(FactOfTheDayTest, UnusableTablesKeepTheAuthoredParagraph) {
    struct Case {
        const char* csv;  // nullptr: no resource
        const char* message;
        const char* header;
    };
    // The header follows how far reading got: without a table the default stays, with too few rows
    // the header row is still used, and without an English column the first cell stands in. In the
    // second case the blank line does not count as a fact row.
    const Case cases[] = {
        {nullptr, "CSV file not found in Resources.", "EGG FACTS DAILY"},
        {"en,de\r\nEGG FACTS,EIER\r\n\r\n", "CSV file has too few rows.", "EGG FACTS"},
        // Codes are compared exactly: " en" is no English column.
        {"de, en\nEIER,EGG\nFakt,Fact\n", "English column not found in CSV.", "EIER"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        SetUp();
        if (c.csv) WriteAsset("Normalized_Translated_Facts.csv", c.csv);
        // Cleared just before the load, so a message found below comes from this case and not from
        // an earlier one.
        log.lines.clear();
        LoadGenerator([](game::TextToTextureGenerator& g) { g.paragraphText = "Authored paragraph."; });
        EXPECT_TRUE(log.Contains(std::string("[TextToTextureGenerator] ") + c.message));
        EXPECT_EQ(generator->selectedFact, "Authored paragraph.");
        // No fact was picked from a table, so there is nothing to translate, and the caller gets
        // an empty optional instead of the authored paragraph.
        EXPECT_EQ(generator->GetFactInLanguage("en"), std::nullopt);
        EXPECT_EQ(generator->GetHeaderInLanguage("en"), c.header);
        // No font was given, so there is no picture either.
        EXPECT_TRUE(log.Contains("Target material is not assigned or texture generation failed."));
        EXPECT_FALSE(std::filesystem::exists(root / "data" / "Textures"));
        TearDown();
    }
}

TEST_F(FactOfTheDayTest, FactPanelShowsTheCurrentLanguageAndFallsBackToTheEnglishFact) {
    WriteAsset("defaultLocalization.csv", "Key,en,de,fr\nPlay,Play,Spielen,Jouer\n");
    WriteAsset("Normalized_Translated_Facts.csv", "en,de,fr\nEGG FACTS,EIER-FAKTEN,FAITS\nHens lay eggs.,Hennen legen Eier.,\n");
    // Written before the load, so German is already the current language when the panel is first
    // enabled.
    WriteSavedLanguage("de");
    auto germanFont = engine::FontCatalog::Shared().GetFontAsset("Noto Sans");
    game::FactTextUpdaterUI* panel = nullptr;
    engine::Text *header = nullptr, *fact = nullptr;
    Load(true, [&](engine::Scene& s) {
        fonts->languageFonts = {{"de", "Deutsch"}};
        fonts->languageFonts[0].fontAsset = germanFont;
        generator = s.CreateGameObject("FactGenerator")->AddComponent<game::TextToTextureGenerator>();
        engine::GameObject* panelObject = s.CreateGameObject("FactPanel");
        header = s.CreateGameObject("Header", panelObject->transform())->AddComponent<engine::Text>();
        fact = s.CreateGameObject("Fact", panelObject->transform())->AddComponent<engine::Text>();
        panel = panelObject->AddComponent<game::FactTextUpdaterUI>();
        panel->generator = generator;
        panel->headerTextUI = header;
        panel->factTextUI = fact;
        // The panel is built switched off, so it first becomes active below, when the generator
        // has picked its fact and the language table is loaded.
        panelObject->SetActive(false);
    });
    panel->gameObject()->SetActive(true);
    EXPECT_EQ(header->text(), "EIER-FAKTEN");
    EXPECT_EQ(fact->text(), "Hennen legen Eier.");
    EXPECT_EQ(fact->font(), germanFont);

    // The French cell is empty: the English fact stands in; a language change shows on the next enable.
    localization->ChangeLanguage("fr");
    // The panel does not listen for language changes; it reads its texts when it is enabled, so
    // the German fact stays until the object is switched off and on.
    EXPECT_EQ(fact->text(), "Hennen legen Eier.");
    panel->gameObject()->SetActive(false);
    panel->gameObject()->SetActive(true);
    EXPECT_EQ(header->text(), "FAITS");
    EXPECT_EQ(fact->text(), "Hens lay eggs.");

    // With one reference missing the panel has to log a message on enable instead of using the
    // null pointer.
    panel->factTextUI = nullptr;
    panel->gameObject()->SetActive(false);
    panel->gameObject()->SetActive(true);
    EXPECT_TRUE(log.Contains("[FactTextUpdaterUI] FactTextUpdaterUI is missing references."));
}

// The picture on the null back end: the file, its size, the material, and the off-screen objects.
TEST_F(FactOfTheDayTest, PictureIsSavedAsPngAndPutOnTheMaterial) {
    WriteAsset("Normalized_Translated_Facts.csv", FactsCsv(3));
    auto material = std::make_shared<engine::Material>(engine::Shader::Unlit(), "Newspaper");
    auto font = engine::FontCatalog::Shared().DefaultFontAsset();
    ASSERT_TRUE(font);
    // Set before the load, which is where the hook is used; the picture is made from UI texts, so
    // this scene needs the UI system.
    withSystems = [](engine::Engine& e) { e.AddSystem<engine::UiSystem>(); };
    LoadGenerator([&](game::TextToTextureGenerator& g) {
        g.font = font;
        g.targetMaterial = material;
        // An odd height shows where halves are dropped: the PNG keeps all 301 rows, while the
        // camera's orthographic size is the whole number 301 / 2 = 150. The width is not set here
        // and comes out as 512.
        g.textureHeight = 301;
        g.backgroundColor = engine::Color(1.0f, 0.5f, 0.0f, 1.0f);
    });
    const std::string folder = (root / "data" / "Textures").string();
    const std::string file = folder + "/GeneratedTexture.png";
    EXPECT_TRUE(log.Contains("[TextToTextureGenerator] Created directory: " + folder));
    EXPECT_TRUE(log.Contains("[TextToTextureGenerator] Texture saved at: " + file));
    EXPECT_TRUE(log.Contains("[TextToTextureGenerator] Texture applied to material."));
    int width = 0, height = 0;
    ASSERT_TRUE(PngSize(file, width, height));
    EXPECT_EQ(width, 512);
    EXPECT_EQ(height, 301);

    ASSERT_TRUE(generator->outputTexture);
    EXPECT_EQ(material->mainTexture(), generator->outputTexture);
    EXPECT_EQ(generator->outputTexture->wrapMode, engine::TextureWrapMode::Clamp);
    // The null back end leaves the cleared picture: the background colour.
    const engine::Color corner = generator->outputTexture->GetPixel(0, 0);
    EXPECT_NEAR(corner.g, 0.5f, 0.01f);
    ASSERT_TRUE(generator->renderCamera);
    EXPECT_FLOAT_EQ(generator->renderCamera->orthographicSize, 150.0f);
    EXPECT_EQ(generator->renderCamera->targetTexture, generator->renderTexture);
    EXPECT_EQ(generator->renderTexture->depth(), 24);
    EXPECT_FALSE(generator->renderTexture->IsCreated()) << "the target is let go once read back";
    EXPECT_FALSE(generator->renderCamera->gameObject()->activeSelf());
    ASSERT_TRUE(generator->canvasObj);
    EXPECT_FALSE(generator->canvasObj->activeSelf());
    // The generator has to make its own target active to read the pixels back; leaving it active
    // would send later drawing there.
    EXPECT_EQ(engine::RenderTexture::active(), nullptr);

    // The folder exists now: a second picture is written without creating it again.
    log.lines.clear();
    // The same generator can be run again after its load, although its render target was released
    // and its camera and canvas were switched off.
    generator->GenerateAndApplyTexture();
    EXPECT_FALSE(log.Contains("Created directory"));
    EXPECT_TRUE(log.Contains("Texture saved at: " + file));
}

TEST_F(FactOfTheDayTest, WithoutFontThereIsNoPictureAndTheMaterialKeepsItsTexture) {
    auto material = std::make_shared<engine::Material>(engine::Shader::Unlit(), "Newspaper");
    // The material starts with a texture of its own, so the last check can tell a material left
    // alone from one that was set to null.
    auto previous = std::make_shared<engine::Texture2D>(4, 4);
    material->SetMainTexture(previous);
    LoadGenerator([&](game::TextToTextureGenerator& g) { g.targetMaterial = material; });
    EXPECT_TRUE(log.Contains("[TextToTextureGenerator] A font has to be assigned"));
    EXPECT_TRUE(log.Contains("Target material is not assigned or texture generation failed."));
    EXPECT_EQ(material->mainTexture(), previous);
}

}  // namespace
