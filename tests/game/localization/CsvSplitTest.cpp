#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/localization/CsvText.h"

namespace {

TEST(CsvSplitTest, CellsOfQuotedPlainAndEmptyCells) {
    struct Case {
        std::string line;
        std::vector<std::string> cells;
    };
    const Case cases[] = {
        {"Play,Spielen,Graj", {"Play", "Spielen", "Graj"}},
        // A doubled quote stands for one; commas inside quotes belong to the text.
        {R"(PleaseRead,"Read the <link=""terms"">terms</link>, please",x)",
         {"PleaseRead", R"(Read the <link="terms">terms</link>, please)", "x"}},
        {R"(k,"""quoted""")", {"k", R"("quoted")"}},
        // Empty cells in the middle, quoted empty and at the end.
        {R"(a,,"",)", {"a", "", "", ""}},
        // Text after a closing quote, up to the next comma, is dropped.
        {R"("x"junk,z)", {"x", "z"}},
        // A leading comma gives an empty first cell and keeps every later one.
        {",a,b", {"", "a", "b"}},
        // Cells are not trimmed here: a carriage return stays with the last cell.
        {"key, spaced ,last\r", {"key", " spaced ", "last\r"}},
        {"ключ,\"Привет, мир\",مرحبا", {"ключ", "Привет, мир", "مرحبا"}},
    };
    for (const auto& c : cases) EXPECT_EQ(game::SplitCSVLine(c.line), c.cells) << c.line;
}

// A table row gives its key and one column's text, both trimmed; a row without a key or without
// that column gives nothing. The leading empty cell keeps later texts in their columns.
TEST(CsvSplitTest, KeyedRows) {
    using Row = std::optional<std::pair<std::string, std::string>>;
    struct Case {
        std::string line;
        std::size_t column;
        Row row;
    };
    const Case cases[] = {
        {" Play , Spielen \r", 1, Row(std::in_place, "Play", "Spielen")},
        {R"(Hi,"Hallo, du",x)", 1, Row(std::in_place, "Hi", "Hallo, du")},
        {"Play,Spielen", 2, std::nullopt},
        {",a,b", 2, std::nullopt},
        {" \t,a,b", 1, std::nullopt},
        {R"("",a)", 1, std::nullopt},
        {"Key,", 1, Row(std::in_place, "Key", "")},
    };
    for (const auto& c : cases) EXPECT_EQ(game::KeyedRow(c.line, c.column), c.row) << c.line;
}

TEST(CsvSplitTest, BrokenTextGivesNoCellsRatherThanAnError) {
    EXPECT_TRUE(game::SplitCSVLine(std::string("a,\xff\xfe,b")).empty());
}

TEST(CsvSplitTest, TrimRemovesSpacesLineEndsAndNoBreakSpaces) {
    EXPECT_EQ(game::TrimText(" \t\xC2\xA0Spielen\r\n"), "Spielen");
    EXPECT_EQ(game::TrimText("\xC2\xA0"), "");
    // Letters that end in the byte 0xA0 are not spaces.
    EXPECT_EQ(game::TrimText("\xE0\xA4\xA0"), "\xE0\xA4\xA0");
}

}  // namespace
