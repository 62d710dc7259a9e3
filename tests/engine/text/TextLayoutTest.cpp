/*
 * Exercises the text stack from font lookup and shaping to wrapped, aligned lines and finished
 * glyph quads. Layout tests set properties on a TextBlock, build it, and then read its TextInfo,
 * where characters, lines, links and vertices refer to one another by index. Other tests run a
 * shortcut and the full computation side by side and demand identical results. The Noto families
 * named here must be installed. The font catalogue, the glyph atlas and the shaper's static switch
 * outlive a single test, so a test that changes the switch has to put it back.
 */
#include <gtest/gtest.h>

#include "engine/text/Font.h"
#include "engine/text/FontAsset.h"
#include "engine/text/FontCatalog.h"
#include "engine/text/LineBreaker.h"
#include "engine/text/RichTextParser.h"
#include "engine/text/TextLayout.h"
#include "engine/text/TextShaper.h"
#include "engine/text/TextBlock.h"
#include "engine/text/Utf8.h"

#include <cmath>
#include <cstdio>
#include <iterator>
#include <random>
#include <string>

using namespace engine;

namespace {

// Gives null when the family is not installed, as the catalogue does for an unknown name; the
// coverage test asserts on this before it uses the asset.
std::shared_ptr<FontAsset> Latin() { return FontCatalog::Shared().GetFontAsset("Noto Sans"); }

// Returns a block that is already built, so its TextInfo can be read at once. A caller that sets
// another property afterwards has to build again before reading. The rectangle starts at the
// origin, so line widths can be compared with `width` directly.
TextBlock MakeBlock(const std::string& text, float width, float height = 400, float size = 24) {
    TextBlock block;
    block.SetFont(Latin());
    block.SetFontSize(size);
    block.SetRect({0, 0}, {width, height});
    block.SetText(text);
    block.ForceMeshUpdate();
    return block;
}

// The middle of a character's box, used as a hit point that stays clear of the box's edges.
glm::vec2 Center(const CharacterInfo& c) { return (glm::vec2(c.bottomLeft) + glm::vec2(c.topRight)) * 0.5f; }

std::string LineText(const TextBlock& block, int line) {
    const TextInfo& info = block.GetTextInfo();
    const LineInfo& li = info.lineInfo[static_cast<size_t>(line)];
    std::u32string s;
    // The last index is inclusive. Characters that draw nothing, such as trailing spaces, belong
    // to the line as well, so callers that want bare words trim the result.
    for (int c = li.firstCharacterIndex; c <= li.lastCharacterIndex; ++c)
        s.push_back(info.characterInfo[static_cast<size_t>(c)].character);
    return Utf8::Encode(s);
}

TEST(FontCatalogTest, FindsTheFamiliesPerScriptAndTheCjkFaceIndices) {
    FontCatalog& catalog = FontCatalog::Shared();
    for (const char* family : {"Noto Sans", "Noto Sans Arabic", "Noto Sans Hebrew", "Noto Sans Thai",
                               "Noto Sans Devanagari", "Noto Sans CJK JP", "Noto Sans CJK KR", "Noto Sans CJK SC"}) {
        SCOPED_TRACE(family);
        auto font = catalog.FindFont(family);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->Family(), family);
    }
    // The face index picks one font inside a collection file. These numbers fit a collection
    // ordered JP, KR, SC; CJK fonts packaged in another order or as separate files would fail here
    // although the families are found.
    EXPECT_EQ(catalog.FindFont("Noto Sans CJK JP")->FaceIndex(), 0);
    EXPECT_EQ(catalog.FindFont("Noto Sans CJK KR")->FaceIndex(), 1);
    EXPECT_EQ(catalog.FindFont("Noto Sans CJK SC")->FaceIndex(), 2);
    // fontconfig answers every request with something; a family that is not installed is none.
    EXPECT_EQ(catalog.FindFont("No Such Family Anywhere"), nullptr);
    EXPECT_EQ(catalog.GetFontAsset("No Such Family Anywhere"), nullptr);
    auto bold = catalog.FindFont("Noto Sans", true);
    ASSERT_NE(bold, nullptr);
    EXPECT_TRUE(bold->IsBold());
    // Two distinct objects are required, so a regular face handed out again for the bold request
    // does not pass.
    EXPECT_NE(bold.get(), catalog.FindFont("Noto Sans").get());
}

TEST(FontCatalogTest, CoverageQueriesLookAtTheOwnFaceOnly) {
    auto latin = Latin();
    ASSERT_NE(latin, nullptr);
    // The Latin letters a font check walks: A-Z, a-z and the Latin-1 and Latin Extended-A letters.
    std::u32string letters;
    for (char32_t c = U'A'; c <= U'Z'; ++c) letters.push_back(c);
    for (char32_t c = U'a'; c <= U'z'; ++c) letters.push_back(c);
    // The ranges step around 0xD7 and 0xF7, which are the multiplication and division signs, and
    // around 0x138. 0xDF lies between two ranges and is added by itself at the end. The sizes are
    // 26 + 26 + 23 + 7 + 23 + 64 + 71 + 1 = 241, which the assertion below confirms.
    for (char32_t c = 0xC0; c <= 0xD6; ++c) letters.push_back(c);
    for (char32_t c = 0xD8; c <= 0xDE; ++c) letters.push_back(c);
    for (char32_t c = 0xE0; c <= 0xF6; ++c) letters.push_back(c);
    for (char32_t c = 0xF8; c <= 0x137; ++c) letters.push_back(c);
    for (char32_t c = 0x139; c <= 0x17F; ++c) letters.push_back(c);
    letters.push_back(0xDF);
    ASSERT_EQ(letters.size(), 241u);
    EXPECT_TRUE(latin->CanRenderText(Utf8::Encode(letters)));
    // A line feed has no glyph to draw, yet it must not count as a missing character.
    EXPECT_TRUE(latin->CanRenderText("line one\nline two"));

    const std::string arabic = "\u0627\u0644\u0639\u0631\u0628\u064A\u0629";
    EXPECT_FALSE(latin->CanRenderText(arabic));
    // The Arabic letter occurs twice in the text but is reported once.
    EXPECT_EQ(latin->MissingCharacters("ab\u0628c\u0628"), std::u32string(U"\u0628"));
    auto arabicFont = FontCatalog::Shared().GetFontAsset("Noto Sans Arabic");
    ASSERT_NE(arabicFont, nullptr);
    EXPECT_TRUE(arabicFont->CanRenderText(arabic));
    // Drawing still finds a face for what the asset lacks.
    EXPECT_EQ(latin->FontFor(U'\u0628', false).Family(), "Noto Sans Arabic");
    EXPECT_EQ(latin->FontFor(U'\uD55C', false).Family(), "Noto Sans CJK KR");
}

TEST(TextLayoutTest, FallbackFacesDrawWhatThePrimaryFaceLacks) {
    TextBlock block = MakeBlock("Egg \u5375 \uD55C \u0E44\u0E02\u0E48", 1000);
    for (const CharacterInfo& c : block.GetTextInfo().characterInfo) {
        // Spaces and characters without a quad of their own have no face to check. For the others
        // the recorded face must really cover the character, and glyph 0 is ruled out because
        // fonts keep it for missing characters.
        if (c.character == U' ' || c.quadCount == 0) continue;
        ASSERT_NE(c.font, nullptr);
        EXPECT_TRUE(c.font->HasCharacter(c.character)) << std::hex << static_cast<uint32_t>(c.character);
        EXPECT_NE(c.glyphIndex, 0u);
    }
}

TEST(TextLayoutTest, RichTextTagsSetColourBoldAndLinksAndUnknownTagsStay) {
    TextBlock block = MakeBlock("a<color=#ff0000>b</color><b>c</b><i>d", 1000);
    const TextInfo& info = block.GetTextInfo();
    EXPECT_EQ(Utf8::Encode(block.DisplayedText()), "abc<i>d");
    // Recognised tags are removed before characters are numbered, while the unknown one stays as
    // three literal characters: a, b, c, <, i, >, d make 7. That is why b is character 1 and c is
    // character 2 below.
    ASSERT_EQ(info.characterCount, 7);
    EXPECT_EQ(info.characterInfo[0].color, glm::vec4(1.0f));
    EXPECT_EQ(info.characterInfo[1].color, glm::vec4(1, 0, 0, 1));
    EXPECT_TRUE(info.characterInfo[2].isBold);
    ASSERT_NE(info.characterInfo[2].font, nullptr);
    // Bold text has to be drawn with a real bold face; the flag on the character alone would not
    // be enough.
    EXPECT_TRUE(info.characterInfo[2].font->IsBold());
    EXPECT_FALSE(info.characterInfo[0].isBold);
    // Vertex colours follow the tags.
    const MeshInfo& mesh = info.meshInfo[0];
    EXPECT_EQ(mesh.colors[static_cast<size_t>(info.characterInfo[1].vertexIndex)], glm::vec4(1, 0, 0, 1));

    TextBlock plain;
    plain.SetRichText(false);
    plain.SetText("<b>x</b>");
    plain.ForceMeshUpdate();
    // With rich text off the tags are ordinary text: 3 + 1 + 4 = 8 characters. This block has no
    // font set, and its characters are counted all the same.
    EXPECT_EQ(plain.GetTextInfo().characterCount, 8);
}

TEST(TextLayoutTest, LinkHitTestFindsTheLinkUnderThePointAndNothingBetweenLinks) {
    TextBlock block = MakeBlock("Read our <link=\"terms\">terms</link> and the <link=privacy>privacy policy</link>.", 2000);
    const TextInfo& info = block.GetTextInfo();
    ASSERT_EQ(info.linkCount, 2);
    const std::u32string shown = block.DisplayedText();
    // Link ranges count displayed characters, so positions are looked up in the text without tags:
    // \"terms\" starts at 9, not at its place in the source string. One link id is quoted and the
    // other is not, and both must come out bare.
    const int terms = static_cast<int>(shown.find(U"terms"));
    const int between = static_cast<int>(shown.find(U" and "));
    const int privacy = static_cast<int>(shown.find(U"policy"));
    EXPECT_EQ(info.linkInfo[0].firstCharacterIndex, terms);
    EXPECT_EQ(info.linkInfo[0].characterCount, 5);

    EXPECT_EQ(block.LinkIdAt(Center(info.characterInfo[static_cast<size_t>(terms + 2)])), "terms");
    // The point lies in the second word of the link, so the link has to carry on across the space
    // inside it.
    EXPECT_EQ(block.LinkIdAt(Center(info.characterInfo[static_cast<size_t>(privacy + 1)])), "privacy");
    EXPECT_EQ(block.LinkIdAt(Center(info.characterInfo[static_cast<size_t>(between + 2)])), std::nullopt);
    EXPECT_EQ(block.LinkIdAt(Center(info.characterInfo[0])), std::nullopt);
    // Above the line.
    glm::vec2 above = Center(info.characterInfo[static_cast<size_t>(terms + 2)]);
    // Y grows upwards, so adding to the ascender leaves the line while x stays over the link.
    // Horizontal overlap alone must not count as a hit.
    above.y = info.lineInfo[0].ascender + 5;
    EXPECT_EQ(block.FindIntersectingLink(above), -1);
}

TEST(TextLayoutTest, JustifiedLinesFillTheWidthExceptTheLast) {
    const std::string text =
        "The egg rolls across the field, collects yolk, grows a little with every bite and hatches a new animal "
        "when the score is high enough.";
    TextBlock block;
    block.SetFont(Latin());
    block.SetFontSize(20);
    // The rectangle starts at x = 10, so justified lines must run from 10 to 310. A start other
    // than zero catches code that takes the width for the right edge.
    block.SetRect({10, 0}, {300, 400});
    block.SetHorizontalAlignment(HorizontalAlignment::Justified);
    block.SetText(text);
    block.ForceMeshUpdate();
    const TextInfo& info = block.GetTextInfo();
    ASSERT_GE(info.lineCount, 3);
    for (int l = 0; l < info.lineCount; ++l) {
        const LineInfo& li = info.lineInfo[static_cast<size_t>(l)];
        SCOPED_TRACE(l);
        EXPECT_NEAR(li.lineExtentsMin.x, 10.0f, 0.01f);
        if (l + 1 < info.lineCount) {
            EXPECT_NEAR(li.lineExtentsMax.x, 310.0f, 0.01f);
        } else {
            // The last line keeps its natural spacing and has to end at least 10 units short of
            // the right edge, which separates it clearly from a stretched one.
            EXPECT_LT(li.lineExtentsMax.x, 300.0f);
        }
    }
    // A paragraph's last line before a line feed is not stretched either.
    block.SetText(text + "\nEnd.");
    block.ForceMeshUpdate();
    // \"End.\" is now the last line, so the paragraph's closing line is the one before it, at
    // lineCount - 2.
    const LineInfo& beforeFeed = block.GetTextInfo().lineInfo[static_cast<size_t>(block.GetTextInfo().lineCount - 2)];
    EXPECT_LT(beforeFeed.lineExtentsMax.x, 300.0f);

    // Without spaces the gaps between characters are stretched.
    TextBlock cjk;
    cjk.SetFont(FontCatalog::Shared().GetFontAsset("Noto Sans CJK JP"));
    cjk.SetFontSize(20);
    // Full-width characters at size 20 fill 200 of the 205 units, so the right edge is reached
    // only if the remaining 5 are shared out between the characters.
    cjk.SetRect({0, 0}, {205, 400});
    cjk.SetHorizontalAlignment(HorizontalAlignment::Justified);
    cjk.SetText("卵がかえってひよこが生まれました。卵がかえってひよこが生まれました。");
    cjk.ForceMeshUpdate();
    ASSERT_GE(cjk.GetTextInfo().lineCount, 2);
    EXPECT_NEAR(cjk.GetTextInfo().lineInfo[0].lineExtentsMax.x, 205.0f, 0.01f);
}

TEST(TextLayoutTest, WordsWrapAtSpacesAndLongWordsBreak) {
    TextBlock block = MakeBlock("one two three four five six seven", 120);
    const TextInfo& info = block.GetTextInfo();
    ASSERT_GE(info.lineCount, 2);
    for (int l = 0; l < info.lineCount; ++l) {
        const std::string line = LineText(block, l);
        EXPECT_NE(line.front(), ' ') << line;
        EXPECT_LE(info.lineInfo[static_cast<size_t>(l)].width, 120.0f + 0.01f) << line;
        // Whole words only.
        std::string trimmed = line.substr(0, line.find_last_not_of(' ') + 1);
        // The spaces added on both sides make the search match whole words: a line ending in
        // \"thre\" would be looked up as \"thre \" and not be found. Trailing spaces are trimmed
        // first because they stay on the line they end.
        EXPECT_NE(std::string(" one two three four five six seven ").find(" " + trimmed + " "), std::string::npos)
            << line;
    }
    TextBlock longWord = MakeBlock("Supercalifragilisticexpialidocious", 100);
    // A single word wider than the rectangle has no space to wrap at, so it is broken between
    // letters, and each piece must still fit the width.
    EXPECT_GE(longWord.GetTextInfo().lineCount, 3);
    for (const LineInfo& li : longWord.GetTextInfo().lineInfo) EXPECT_LE(li.width, 100.01f);

    TextBlock noWrap = MakeBlock("one two three four five six seven", 120);
    noWrap.SetWordWrapping(false);
    // MakeBlock has already built the text with wrapping on, so the change shows only after
    // another build.
    noWrap.ForceMeshUpdate();
    EXPECT_EQ(noWrap.GetTextInfo().lineCount, 1);

    TextBlock feeds = MakeBlock("a\n\nb\n", 1000);
    // Each feed ends its line and belongs to it, and the feed at the end opens one more, empty
    // line: \"a\\n\", \"\\n\", \"b\\n\" and \"\".
    EXPECT_EQ(feeds.GetTextInfo().lineCount, 4);
    EXPECT_EQ(feeds.GetTextInfo().lineInfo[1].characterCount, 1);  // just its line feed
}

TEST(TextLayoutTest, ScriptsWithoutSpacesWrapBetweenCharacters) {
    struct Case {
        const char* family;
        const char* text;
    };
    const Case cases[] = {
        {"Noto Sans CJK SC", "蛋孵化了，小鸡出生了！每一个蛋里都有一个小动物在等待。"},
        {"Noto Sans CJK JP", "卵がかえって、ひよこが生まれた！ポイントを集めて新しい動物をかえそう。"},
        {"Noto Sans Thai", "ไข่ฟักออกมาเป็นลูกเจี๊ยบตัวเล็กๆแล้วเก็บคะแนนเพื่อฟักสัตว์ตัวใหม่"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family);
        TextBlock block;
        block.SetFont(FontCatalog::Shared().GetFontAsset(c.family));
        block.SetFontSize(20);
        // At size 20 a line has room for 8 full-width characters, short enough to force several
        // breaks and so bring the line-start and line-end rules into play.
        block.SetRect({0, 0}, {160, 400});
        block.SetText(c.text);
        block.ForceMeshUpdate();
        const TextInfo& info = block.GetTextInfo();
        EXPECT_GE(info.lineCount, 3);
        for (int l = 0; l < info.lineCount; ++l) {
            const LineInfo& li = info.lineInfo[static_cast<size_t>(l)];
            EXPECT_LE(li.width, 160.01f);
            // The first line follows no break, and the index before its first character would be
            // -1.
            if (l == 0) continue;
            const char32_t first = info.characterInfo[static_cast<size_t>(li.firstCharacterIndex)].character;
            const char32_t lastOfPrevious =
                info.characterInfo[static_cast<size_t>(li.firstCharacterIndex - 1)].character;
            // Never a mark, closing punctuation or a following Thai vowel at a line start, nor a
            // leading Thai vowel at a line end.
            EXPECT_FALSE(LineBreaker::IsCombining(first)) << std::hex << static_cast<uint32_t>(first);
            EXPECT_TRUE(first != U'，' && first != U'！' && first != U'、' && first != U'。' && first != U'\u0E30' &&
                        first != U'\u0E32' && first != U'\u0E33')
                << std::hex << static_cast<uint32_t>(first);
            // Thai stores these vowels before the consonant they are read with, so a break right
            // after one would tear a syllable apart.
            EXPECT_FALSE(lastOfPrevious >= 0x0E40 && lastOfPrevious <= 0x0E44);
        }
    }
}

TEST(TextLayoutTest, AlignmentPlacesLinesInTheRectangle) {
    struct Case {
        HorizontalAlignment h;
        VerticalAlignment v;
    };
    const Case cases[] = {
        {HorizontalAlignment::Left, VerticalAlignment::Top},
        {HorizontalAlignment::Center, VerticalAlignment::Middle},
        {HorizontalAlignment::Right, VerticalAlignment::Bottom},
    };
    for (const Case& c : cases) {
        TextBlock block;
        block.SetFont(Latin());
        block.SetFontSize(24);
        block.SetRect({-100, -50}, {200, 100});
        block.SetMargins({5, 6, 7, 8});
        block.SetHorizontalAlignment(c.h);
        block.SetVerticalAlignment(c.v);
        block.SetLineSpacing(4);
        block.SetText("Egg\nYolk");
        block.ForceMeshUpdate();
        const TextInfo& info = block.GetTextInfo();
        ASSERT_EQ(info.lineCount, 2);
        const LineInfo& first = info.lineInfo[0];
        const LineInfo& second = info.lineInfo[1];
        // The rectangle spans -100..100 by -50..50, and the margins are left, top, right, bottom.
        // That gives -100 + 5 = -95, 100 - 7 = 93, 50 - 6 = 44 and -50 + 8 = -42. The uneven
        // margins put the centre at (-1, 1), so centring on the bare rectangle would fail.
        const float left = -95, right = 93, top = 44, bottom = -42;
        for (const LineInfo* li : {&first, &second}) {
            const float expected = c.h == HorizontalAlignment::Left    ? left
                                   : c.h == HorizontalAlignment::Right ? right
                                                                       : (left + right) * 0.5f;
            const float actual = c.h == HorizontalAlignment::Left    ? li->lineExtentsMin.x
                                 : c.h == HorizontalAlignment::Right ? li->lineExtentsMax.x
                                                                     : (li->lineExtentsMin.x + li->lineExtentsMax.x) * 0.5f;
            EXPECT_NEAR(actual, expected, 0.01f);
        }
        const float expectedY = c.v == VerticalAlignment::Top      ? top
                                : c.v == VerticalAlignment::Bottom ? bottom
                                                                   : (top + bottom) * 0.5f;
        // Vertically the text block reaches from the first line's ascender to the last line's
        // descender, and that whole span is what gets aligned.
        const float actualY = c.v == VerticalAlignment::Top      ? first.ascender
                              : c.v == VerticalAlignment::Bottom ? second.descender
                                                                 : (first.ascender + second.descender) * 0.5f;
        EXPECT_NEAR(actualY, expectedY, 0.01f);
        // Extra line spacing adds to the font's own line height.
        const Font& font = Latin()->Regular();
        // Font metrics are per unit of font size, hence the factor 24. The descender is subtracted
        // because it is negative below the baseline. The extra spacing of 4 is added as it stands,
        // without being scaled by the size.
        const float natural = (font.Ascender() - font.Descender() + font.LineGap()) * 24;
        EXPECT_NEAR(first.baseline - second.baseline, natural + 4, 0.01f);
    }
}

TEST(TextLayoutTest, CharacterDataDescribesEachCharacterForCurvedText) {
    TextBlock block = MakeBlock("Hi you", 1000);
    const TextInfo& info = block.GetTextInfo();
    ASSERT_EQ(info.characterCount, 6);
    const CharacterInfo& space = info.characterInfo[2];
    EXPECT_FALSE(space.isVisible);
    EXPECT_EQ(space.quadCount, 0);
    EXPECT_GT(space.xAdvance, 0);
    const MeshInfo& mesh = info.meshInfo[0];
    // The space counts as a character and advances the line but emits no quad, so six characters
    // give five quads: 20 vertices and 30 indices. A quad is therefore found through vertexIndex,
    // not through four times the character's index.
    EXPECT_EQ(mesh.vertexCount, 5 * 4);
    EXPECT_EQ(mesh.indices.size(), 5u * 6u);
    for (const CharacterInfo& c : info.characterInfo) {
        if (!c.isVisible) continue;
        const glm::vec3 bl = mesh.vertices[static_cast<size_t>(c.vertexIndex)];
        const glm::vec3 tl = mesh.vertices[static_cast<size_t>(c.vertexIndex + 1)];
        const glm::vec3 tr = mesh.vertices[static_cast<size_t>(c.vertexIndex + 2)];
        const glm::vec3 br = mesh.vertices[static_cast<size_t>(c.vertexIndex + 3)];
        // Bottom-left, top-left, top-right, bottom-right.
        EXPECT_EQ(bl.x, tl.x);
        EXPECT_EQ(tr.x, br.x);
        EXPECT_LT(bl.x, tr.x);
        EXPECT_LT(bl.y, tl.y);
        EXPECT_EQ(c.lineNumber, 0);
        EXPECT_EQ(c.baseLine, info.lineInfo[0].baseline);
    }
    // Bounds cover every character box, the space included.
    EXPECT_EQ(info.boundsMin.x, info.characterInfo[0].bottomLeft.x);
    EXPECT_EQ(info.boundsMax.x, info.characterInfo[5].topRight.x);

    TextBlock empty = MakeBlock("", 100);
    EXPECT_EQ(empty.GetTextInfo().characterCount, 0);
    // The first mesh exists even for empty text, so code that reads it needs no special case.
    EXPECT_EQ(empty.GetTextInfo().meshInfo[0].vertexCount, 0);
}

TEST(TextLayoutTest, ChangeFlagFollowsPropertiesAndBuilds) {
    TextBlock block;
    block.SetFont(Latin());
    // A block that was never built counts as changed, so its first update is certain to build it.
    EXPECT_TRUE(block.HavePropertiesChanged());
    block.SetText("abc");
    block.ForceMeshUpdate();
    EXPECT_FALSE(block.HavePropertiesChanged());
    // Setting a value equal to the current one must not mark the block as changed, or text
    // assigned anew in each frame would be laid out each time.
    block.SetText("abc");
    block.SetFontSize(block.GetFontSize());
    EXPECT_FALSE(block.HavePropertiesChanged());
    block.SetText("abd");
    EXPECT_TRUE(block.HavePropertiesChanged());
    // The return value tells whether a build took place: the first call builds and clears the
    // flag, the second finds nothing to do.
    EXPECT_TRUE(block.UpdateIfNeeded());
    EXPECT_FALSE(block.UpdateIfNeeded());
    block.SetRightToLeft(true);
    EXPECT_TRUE(block.HavePropertiesChanged());
    block.ForceMeshUpdate();

    // Edited vertices survive until the next build; the version tells the drawer to upload.
    const uint64_t version = block.MeshVersion();
    block.GetTextInfo().meshInfo[0].vertices[0].x += 100;
    // Announces hand-made vertex edits by raising the version, without laying the text out again;
    // a rebuild at this point would wipe out the edit.
    block.UpdateVertexData();
    EXPECT_GT(block.MeshVersion(), version);
    const float edited = block.GetTextInfo().meshInfo[0].vertices[0].x;
    block.ForceMeshUpdate();
    // The forced build computes positions from the text again, so the shift of 100 is gone.
    EXPECT_NEAR(block.GetTextInfo().meshInfo[0].vertices[0].x, edited - 100, 0.001f);
}

TEST(TextLayoutTest, AFullAtlasGrowsAndTextsLayOutAgain) {
    TextBlock early = MakeBlock("early text", 1000);
    // The atlas is shared by all blocks and already holds glyphs from earlier tests. The
    // generation is read after the early block is built, so a later rise comes from the big text.
    const uint64_t generation = TextBlock::Atlas().Generation();
    ASSERT_FALSE(early.HavePropertiesChanged());
    // Many large CJK glyphs overflow the first atlas size.
    std::string many;
    // These are 400 different ideographs, 0x4E00 to 0x4F8F. Repeated characters could share a
    // glyph and would not fill the atlas.
    for (char32_t c = 0x4E00; c < 0x4E00 + 400; ++c) Utf8::Append(many, c);
    TextBlock big;
    big.SetFont(FontCatalog::Shared().GetFontAsset("Noto Sans CJK SC"));
    big.SetFontSize(64);
    big.SetRect({0, 0}, {4000, 4000});
    big.SetText(many);
    big.ForceMeshUpdate();
    EXPECT_GT(TextBlock::Atlas().Generation(), generation);
    // Growth happens in the middle of this build, and glyphs placed before it must be present in
    // the result as well as those placed after.
    for (const CharacterInfo& c : big.GetTextInfo().characterInfo) EXPECT_TRUE(c.isVisible);
    // Texts built against the old atlas know they must be laid out again.
    EXPECT_TRUE(early.HavePropertiesChanged());
    EXPECT_TRUE(early.UpdateIfNeeded());
    EXPECT_FALSE(early.HavePropertiesChanged());
}

// A line that is its whole paragraph reuses the paragraph's shaping: every character, line and
// vertex must come out as when each line is shaped on its own.
TEST(TextLayoutTest, LinesReusingTheParagraphsShapingLayOutAsWhenShapedAgain) {
    struct Case {
        const char* text;
        float width;
        bool rightToLeft;
    };
    const Case cases[] = {
        {"7.38", 1000, false},
        {"AVATAR To WAVE 11:47", 1000, false},                     // kerning pairs
        {"office ffi fl", 1000, false},                             // ligatures
        {"one two three four five six seven", 120, false},         // wrapped lines
        {"a\n\nb\n  trailing  ", 1000, false},                      // paragraphs and trailing spaces
        {"\u05E9\u05DC\u05D5\u05DD 12 abc  ", 1000, false},        // right-to-left first, trailing spaces
        {"abc \u0645\u0631\u062D\u0628\u0627 def", 1000, false},   // a right-to-left run inside
        {"left text", 1000, true},                                  // forced right-to-left paragraph
        {"Egg \u5375 \uD55C \u0E44\u0E02\u0E48", 1000, false},     // fallback faces
        {"<b>bold</b> and <color=#ff0000>red</color>", 1000, false},
    };
    TextLayout plain(FontCatalog::Shared());
    // The switch belongs to this layout object alone, so the blocks below go on using the shortcut
    // while this one shapes each line anew.
    plain.reuseParagraphShaping = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextBlock block = MakeBlock(c.text, c.width);
        block.SetRightToLeft(c.rightToLeft);
        // The direction is set after MakeBlock has built, so the block is built again before its
        // result is taken as the one to check.
        block.ForceMeshUpdate();
        const TextInfo& fast = block.GetTextInfo();
        TextInfo exact;
        // The same parsed text and the block's own settings go in, which leaves the reuse of
        // shaping as the only intended difference. The results can therefore be compared with
        // exact equality, floats included, instead of a tolerance.
        plain.Build(RichTextParser::Parse(Utf8::Decode(c.text)), block.Settings(), exact);
        // The sizes are asserted first, because the loop indexes both arrays with one counter.
        ASSERT_EQ(fast.characterInfo.size(), exact.characterInfo.size());
        for (size_t i = 0; i < fast.characterInfo.size(); ++i) {
            const CharacterInfo& a = fast.characterInfo[i];
            const CharacterInfo& b = exact.characterInfo[i];
            EXPECT_EQ(a.glyphIndex, b.glyphIndex) << i;
            EXPECT_EQ(a.font, b.font) << i;
            EXPECT_EQ(a.quadCount, b.quadCount) << i;
            EXPECT_EQ(a.vertexIndex, b.vertexIndex) << i;
            EXPECT_EQ(a.lineNumber, b.lineNumber) << i;
            EXPECT_EQ(a.bidiLevel, b.bidiLevel) << i;
            EXPECT_EQ(a.xAdvance, b.xAdvance) << i;
            EXPECT_EQ(a.bottomLeft, b.bottomLeft) << i;
            EXPECT_EQ(a.topRight, b.topRight) << i;
        }
        ASSERT_EQ(fast.lineInfo.size(), exact.lineInfo.size());
        for (size_t l = 0; l < fast.lineInfo.size(); ++l) {
            EXPECT_EQ(fast.lineInfo[l].width, exact.lineInfo[l].width) << l;
            EXPECT_EQ(fast.lineInfo[l].lineExtentsMin, exact.lineInfo[l].lineExtentsMin) << l;
            EXPECT_EQ(fast.lineInfo[l].lineExtentsMax, exact.lineInfo[l].lineExtentsMax) << l;
        }
        EXPECT_EQ(fast.meshInfo[0].vertices, exact.meshInfo[0].vertices);
        EXPECT_EQ(fast.meshInfo[0].uvs, exact.meshInfo[0].uvs);
        EXPECT_EQ(fast.meshInfo[0].indices, exact.meshInfo[0].indices);
        EXPECT_EQ(fast.boundsMin, exact.boundsMin);
        EXPECT_EQ(fast.boundsMax, exact.boundsMax);
    }
}

// Paragraphs of characters below Hebrew are level 0 without FriBiDi: every such character on its
// own, and random strings of them (controls, marks and separators included), as FriBiDi says.
TEST(TextShaperTest, ParagraphsBelowHebrewAreLeftToRightAsFriBiDiSays) {
    // Resolves the levels once with the shortcut and once without, and compares the base direction
    // as well as each level. The switch is static, so it is turned on again before returning. The
    // lambda gives back a bool rather than asserting itself, so a failed assertion can't leave the
    // shortcut off for later tests.
    auto both = [](const std::u32string& text, bool rightToLeft) {
        std::vector<int8_t> quick, plain;
        TextShaper::quickLeftToRight = true;
        const int quickBase = TextShaper::ResolveLevels(text.data(), static_cast<int>(text.size()), rightToLeft, quick);
        TextShaper::quickLeftToRight = false;
        const int plainBase = TextShaper::ResolveLevels(text.data(), static_cast<int>(text.size()), rightToLeft, plain);
        TextShaper::quickLeftToRight = true;
        return quickBase == plainBase && quick == plain;
    };
    for (char32_t c = 1; c < 0x0590; ++c) ASSERT_TRUE(both(std::u32string(1, c), false)) << std::hex << static_cast<uint32_t>(c);
    // The fixed seed yields the same strings in each run, so a failure can be repeated.
    std::mt19937 random(3);
    const char32_t common[] = {U' ', U'.', U':', U'1', U'+', U'$', U'(', U')', U'\t', U'\r', 0x85, 0x300, 0xAD};
    for (int round = 0; round < 20000; ++round) {
        std::u32string text(1 + random() % 12, U' ');
        // About half the characters come from the short list, which makes digits, separators,
        // brackets and marks meet far more often than an even draw would. The rest cover 1 to
        // 0x58F, the last value before the Hebrew block.
        for (char32_t& c : text) c = random() % 2 ? common[random() % std::size(common)] : static_cast<char32_t>(1 + random() % 0x58F);
        ASSERT_TRUE(both(text, false)) << Utf8::Encode(text);
        // The same string with a right-to-left base, where neutral characters and numbers can get
        // other levels than above.
        ASSERT_TRUE(both(text, true)) << Utf8::Encode(text);
    }
    EXPECT_TRUE(both(U"12 \u05D0", false));  // past the quick range: FriBiDi decides
}

// Runs put together from kept runs and pieces shape as HarfBuzz shapes them whole: texts that
// change at their end (a timer, a counter, typing), in several faces, sizes and directions,
// with kerning pairs, ligatures, marks and joiners near the joins.
TEST(TextShaperTest, KeptRunsAndPiecesShapeAsTheWholeRun) {
    const std::shared_ptr<FontAsset> assets[] = {Latin(), FontCatalog::Shared().GetFontAsset("Noto Sans Display")};
    ASSERT_TRUE(assets[0] && assets[1]);
    // These are plain pointers into the assets, so the shared pointers above must outlive them.
    // The order matters below: 0 is the regular Latin face, 1 the display face and 2 the bold
    // Latin one.
    const Font* faces[] = {&assets[0]->Regular(), &assets[1]->Regular(), &assets[0]->Face(true)};
    // One shaper serves the entire test, so what it kept from earlier texts is there to be reused
    // for later ones. A new shaper for each text would leave the joining of kept pieces untested.
    TextShaper kept;
    TextShaper plain;
    plain.reuseKeptShapes = false;
    // Shapes the text with both shapers and tells whether the glyphs agree exactly. Level and face
    // are the same for the whole text, so where Itemize splits it, the characters themselves are
    // the cause. Each run is compared separately, and a difference in glyph count ends the
    // comparison before any glyph is indexed.
    auto same = [&](const std::u32string& text, const Font* face, int level, float size) {
        const int n = static_cast<int>(text.size());
        std::vector<int8_t> levels(text.size(), static_cast<int8_t>(level));
        std::vector<const Font*> fonts(text.size(), face);
        std::vector<TextRun> runs;
        TextShaper::Itemize(text.data(), 0, n, levels, fonts, runs);
        for (const TextRun& run : runs) {
            std::vector<ShapedGlyph> a, b;
            kept.Shape(text.data(), run.start, run.start + run.length, run, size, a);
            plain.Shape(text.data(), run.start, run.start + run.length, run, size, b);
            if (a.size() != b.size()) return false;
            for (size_t g = 0; g < a.size(); ++g) {
                if (a[g].glyphIndex != b[g].glyphIndex || a[g].font != b[g].font || a[g].cluster != b[g].cluster ||
                    a[g].xAdvance != b[g].xAdvance || a[g].xOffset != b[g].xOffset || a[g].yOffset != b[g].yOffset ||
                    a[g].level != b[g].level)
                    return false;
            }
        }
        return true;
    };
    // A timer counting up in frames of a 60th of a second, in the game's face and another.
    for (int frame = 0; frame < 4000; frame += 1 + frame / 700) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%.2f", frame / 60.0);
        const std::u32string text = Utf8::Decode(buffer);
        // Frames divisible by 7 use the other face in between, so shapes kept for one face must
        // not turn up in the other.
        ASSERT_TRUE(same(text, faces[frame % 7 == 0 ? 0 : 1], 0, 60)) << buffer;
    }
    std::mt19937 random(17);
    // Beside kerning and ligature letters, the list has a combining accent, the zero-width joiner
    // and non-joiner, a variation selector and letters of other scripts. These can tie a character
    // to its neighbours or split a run, which makes a join at that place delicate.
    const char32_t alphabet[] = {U'0', U'1', U'4', U'7', U'.', U':', U' ', U'A', U'V', U'T', U'W', U'o', U'a', U'f',
                                 U'i', U'l', U'y', U',', U'-', 0x301, 0x200D, 0x200C, 0xE9, 0x434, 0x3BB, 0x5D0, 0xFE0F};
    std::u32string text = U"AVATAR 11:47";
    for (int round = 0; round < 6000; ++round) {
        // Six rounds in ten rework the end, three append one character and one starts a new text.
        // The text carries over between rounds, so most shapes share a beginning with the one
        // before. If it is empty, a rework turns into an append.
        const int edit = static_cast<int>(random() % 10);
        if (edit < 6 && !text.empty()) {
            // The end changes: one to three characters replaced, some added or dropped.
            text.resize(text.size() - std::min<size_t>(text.size(), 1 + random() % 3));
            for (int k = static_cast<int>(random() % 4); k > 0; --k) text.push_back(alphabet[random() % std::size(alphabet)]);
        } else if (edit < 9) {
            text.push_back(alphabet[random() % std::size(alphabet)]);
        } else {
            text.assign(1 + random() % 10, U' ');
            for (char32_t& c : text) c = alphabet[random() % std::size(alphabet)];
        }
        // Can happen when the whole text was dropped and nothing added; the next round then fills
        // it again.
        if (text.empty()) continue;
        const Font* face = faces[random() % 10 < 7 ? 0 : 1 + random() % 2];
        // An odd level means right-to-left. It is applied to about one text in eight whatever its
        // script, so joins are also tried with the glyph order reversed.
        const int level = random() % 8 == 0 ? 1 : 0;
        // Two sizes alternate at random, so a shape kept at one size must not be returned unscaled
        // for the other; 37.5 also brings in fractional scaling.
        ASSERT_TRUE(same(text, face, level, random() % 2 ? 24.0f : 37.5f)) << Utf8::Encode(text) << " level " << level;
    }
}

} // namespace
