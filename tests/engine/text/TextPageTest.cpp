// Renders one line in each interface language, plus a mixed Latin, digits and Arabic line, into
// a picture (text_test_page.png in the build folder) and checks what a reader would check.

#include <gtest/gtest.h>

#include "TextCanvas.h"
#include "engine/text/Font.h"
#include "engine/text/FontAsset.h"
#include "engine/text/FontCatalog.h"
#include "engine/text/TextBlock.h"
#include "engine/text/Utf8.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

struct Sample {
    const char* code;
    const char* text;
};

const std::vector<Sample>& Samples() {
    static const std::vector<Sample> samples = {
        {"en", "English: The egg hatches into a little chick!"},
        {"de", "Deutsch: Das Ei schlüpft, ein kleines Küken!"},
        {"pl", "Polski: Jajko się wykluwa, mały kurczaczek!"},
        {"es", "Español: ¡El huevo eclosiona, un pollito pequeño!"},
        {"fr", "Français: L'œuf éclot, voilà un petit poussin !"},
        {"it", "Italiano: L'uovo si schiude, è nato un pulcino!"},
        {"ru", "Русский: Яйцо треснуло, вылупился цыплёнок!"},
        {"ko", "한국어: 알이 부화해서 병아리가 나왔어요!"},
        {"ja", "日本語：卵がかえって、ひよこが生まれた！"},
        {"pt", "Português: O ovo chocou, nasceu um pintinho!"},
        {"tr", "Türkçe: Yumurta çatladı, küçük bir civciv çıktı!"},
        {"nl", "Nederlands: Het ei komt uit, een klein kuikentje!"},
        {"da", "Dansk: Ægget klækkes, en lille kylling på vej!"},
        {"az", "Azərbaycan: Yumurta çatladı, balaca cücə çıxdı!"},
        {"zh", "中文：蛋孵化了，小鸡出生了！"},
        {"cs", "Čeština: Vejce se líhne, malé kuřátko!"},
        {"hu", "Magyar: Kikelt a tojás, itt egy kis csibe!"},
        {"hr", "Hrvatski: Jaje se izleglo, pilić je tu!"},
        {"ro", "Română: Oul s-a spart și puiul a ieșit!"},
        {"sk", "Slovenčina: Vajce sa vyliahlo, malé kuriatko!"},
        {"sl", "Slovenščina: Jajce se je izleglo, piščanček!"},
        {"sv", "Svenska: Ägget kläcks, en liten kyckling!"},
        {"no", "Norsk: Egget klekkes, en søt liten kylling!"},
        {"fi", "Suomi: Muna kuoriutui, pieni tipu näkyy!"},
        {"id", "Bahasa Indonesia: Telurnya menetas, anak ayam kecil!"},
        {"fa", "فارسی: تخم مرغ شکست و جوجه بیرون آمد!"},
        {"ar", "العربية: فقست البيضة وخرج صوص صغير!"},
    };
    return samples;
}

const char* const kMixedLine = "Score 150 points: النتيجة 150 نقطة";

float CenterX(const CharacterInfo& c) { return (c.bottomLeft.x + c.topRight.x) * 0.5f; }

bool IsRightToLeftLanguage(const std::string& code) { return code == "ar" || code == "fa"; }

class TextPageTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 1100;
    static constexpr int kLineHeight = 46;
    static constexpr int kMargin = 20;
    static constexpr float kFontSize = 28;

    // Lays out one line as the interface would for its language.
    static TextBlock MakeLine(const std::string& code, const std::string& text) {
        TextBlock block;
        block.SetFont(FontCatalog::Shared().GetFontAsset(FontCatalog::FamilyForLanguage(code)));
        block.SetFontSize(kFontSize);
        block.SetColor({0.1f, 0.1f, 0.15f, 1.0f});
        block.SetWordWrapping(false);
        block.SetRect({0, -static_cast<float>(kLineHeight)}, {static_cast<float>(kWidth - 2 * kMargin), kLineHeight});
        block.SetVerticalAlignment(VerticalAlignment::Middle);
        if (IsRightToLeftLanguage(code)) {
            block.SetRightToLeft(true);
            block.SetHorizontalAlignment(HorizontalAlignment::Right);
        }
        block.SetText(text);
        block.ForceMeshUpdate();
        return block;
    }
};

TEST_F(TextPageTest, EveryLanguageRendersItsLineWithoutMissingGlyphs) {
    std::vector<std::pair<std::string, std::string>> lines;
    for (const Sample& s : Samples()) lines.emplace_back(s.code, s.text);
    lines.emplace_back("en", kMixedLine);
    ASSERT_EQ(lines.size(), 28u);

    std::vector<TextBlock> blocks;
    for (const auto& [code, text] : lines) blocks.push_back(MakeLine(code, text));

    const int height = kMargin * 2 + kLineHeight * static_cast<int>(blocks.size());
    TextCanvas canvas(kWidth, height, {1.0f, 0.98f, 0.92f, 1.0f});
    for (size_t i = 0; i < blocks.size(); ++i) {
        const float top = static_cast<float>(kMargin + kLineHeight * static_cast<int>(i));
        canvas.Draw(blocks[i].GetTextInfo(), TextBlock::Atlas(), {static_cast<float>(kMargin), top});
    }
    const std::string path = std::string(EGGFIELD_TEST_BINARY_DIR) + "/text_test_page.png";
    ASSERT_TRUE(canvas.WritePng(path)) << path;

    for (size_t i = 0; i < blocks.size(); ++i) {
        SCOPED_TRACE(lines[i].first + ": " + lines[i].second);
        const TextInfo& info = blocks[i].GetTextInfo();
        EXPECT_EQ(info.lineCount, 1);
        EXPECT_EQ(info.characterCount, static_cast<int>(Utf8::Length(lines[i].second)));
        const int top = kMargin + kLineHeight * static_cast<int>(i);
        // A 28-unit line of several words leaves well over a thousand inked pixels.
        EXPECT_GT(canvas.InkInRows(top, top + kLineHeight), 1000);
        for (const CharacterInfo& c : info.characterInfo) {
            if (c.character == U' ') continue;
            EXPECT_NE(c.glyphIndex, 0u) << "missing glyph for U+" << std::hex << static_cast<uint32_t>(c.character);
            ASSERT_NE(c.font, nullptr);
            EXPECT_TRUE(c.font->HasCharacter(c.character) || c.quadCount == 0)
                << "U+" << std::hex << static_cast<uint32_t>(c.character) << " drawn by " << c.font->Family();
        }
    }
}

TEST_F(TextPageTest, ArabicAndPersianRunRightToLeftAndAlignRight) {
    for (const Sample& s : Samples()) {
        if (!IsRightToLeftLanguage(s.code)) continue;
        SCOPED_TRACE(s.code);
        TextBlock block = MakeLine(s.code, s.text);
        const TextInfo& info = block.GetTextInfo();
        EXPECT_TRUE(info.isRightToLeft);
        // The first word reads from the right: logical order goes right to left on screen.
        const std::u32string text = Utf8::Decode(s.text);
        const size_t firstSpace = text.find(U':');
        ASSERT_GT(firstSpace, 2u);
        for (size_t i = 1; i < firstSpace; ++i) {
            EXPECT_LT(CenterX(info.characterInfo[i]), CenterX(info.characterInfo[i - 1])) << "character " << i;
        }
        // The sentence's last character ('!') ends up at the far left, its first at the far right.
        EXPECT_LT(CenterX(info.characterInfo.back()), CenterX(info.characterInfo.front()));
        EXPECT_NEAR(info.lineInfo[0].lineExtentsMax.x, static_cast<float>(kWidth - 2 * kMargin), 0.5f);
    }
}

TEST_F(TextPageTest, MixedLineKeepsLatinAndDigitsLeftToRightAndArabicRightToLeft) {
    TextBlock block = MakeLine("en", kMixedLine);
    const TextInfo& info = block.GetTextInfo();
    const std::u32string text = Utf8::Decode(kMixedLine);
    EXPECT_FALSE(info.isRightToLeft);
    auto x = [&](size_t i) { return CenterX(info.characterInfo[i]); };

    // "Score" left to right.
    for (size_t i = 1; i < 5; ++i) EXPECT_GT(x(i), x(i - 1));
    // The Arabic word right to left, and to the right of the Latin part.
    const size_t arabic = text.find(U'\u0627');
    ASSERT_NE(arabic, std::u32string::npos);
    for (size_t i = arabic + 1; i < arabic + 7; ++i) EXPECT_LT(x(i), x(i - 1));
    EXPECT_GT(x(arabic), x(4));
    // Digits inside the Arabic run still read left to right.
    const size_t digits = text.find(U"150", arabic);
    ASSERT_NE(digits, std::u32string::npos);
    EXPECT_LT(x(digits), x(digits + 1));
    EXPECT_LT(x(digits + 1), x(digits + 2));
    // Within the Arabic part, the later number sits left of the first Arabic word.
    EXPECT_LT(x(digits), x(arabic));
}

TEST_F(TextPageTest, ArabicLettersJoin) {
    // U+0628 alone is drawn in its isolated form; at the start of a word, in its initial form.
    TextBlock alone = MakeLine("ar", "\u0628");
    TextBlock word = MakeLine("ar", "\u0628\u064A\u062A");
    const uint32_t isolated = alone.GetTextInfo().characterInfo[0].glyphIndex;
    const uint32_t initial = word.GetTextInfo().characterInfo[0].glyphIndex;
    EXPECT_NE(isolated, 0u);
    EXPECT_NE(initial, 0u);
    EXPECT_NE(isolated, initial);
    // Joined letters touch: the word is narrower than its letters set apart with spaces.
    TextBlock apart = MakeLine("ar", "\u0628 \u064A \u062A");
    EXPECT_LT(word.GetTextInfo().lineInfo[0].width, apart.GetTextInfo().lineInfo[0].width);
}

} // namespace
