#include "engine/text/Regex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The cell pattern of the localisation and facts tables.
const char* kCsvCell = R"re((?:^|,)(?:(?:"(?<value>(?:[^"]|"")*)")|(?<value>[^,]*)))re";

std::vector<std::string> Cells(const std::string& line) {
    engine::Regex re(kCsvCell);
    std::vector<std::string> out;
    for (const auto& m : re.Matches(line)) out.emplace_back(m.Group("value"));
    return out;
}

TEST(RegexTest, CsvCellsFromQuotedAndPlainCells) {
    struct Case {
        std::string line;
        std::vector<std::string> cells;
    };
    const Case cases[] = {
        {"key,plain,text", {"key", "plain", "text"}},
        // Quoted cells keep commas; doubled quotes stay doubled in the capture.
        {R"(greeting,"Hello, ""world""",x)", {"greeting", R"(Hello, ""world"")", "x"}},
        // An empty cell in the middle and one at the end.
        {R"(a,,"c",)", {"a", "", "c", ""}},
        // Text after a closing quote, up to the next comma, is not part of the cell.
        {R"("x"y,z)", {"x", "z"}},
        {R"(k,"")", {"k", ""}},
        {"", {""}},
        // A line that starts with a comma: the empty first cell, then every other cell.
        {",a,b", {"", "a", "b"}},
        {"ключ,\"Привет, мир\",日本語", {"ключ", "Привет, мир", "日本語"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Cells(c.line), c.cells) << c.line;
}

TEST(RegexTest, NamedGroupAnswersFromWhicheverAlternativeMatched) {
    engine::Regex re(R"((?<v>\d+)|(?<v>[a-z]+))");
    auto digits = re.Match("42");
    auto letters = re.Match("abc");
    ASSERT_TRUE(digits && letters);
    EXPECT_EQ(digits->Group("v"), "42");
    EXPECT_EQ(letters->Group("v"), "abc");
    EXPECT_FALSE(letters->GroupSuccess(1));
    EXPECT_TRUE(letters->GroupSuccess(2));
    EXPECT_FALSE(letters->GroupSuccess("nope"));
    EXPECT_EQ(letters->Group("nope"), "");
}

TEST(RegexTest, AlternationIsLeftmostFirst) {
    engine::Regex re("a|ab");
    auto m = re.Match("ab");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->Value(), "a");
}

TEST(RegexTest, EmptyMatchesMoveOnByWholeCharacters) {
    engine::Regex re("x*");
    // "é" is two bytes: empty matches before it and at the end, none inside it.
    auto matches = re.Matches("éx");
    std::vector<std::pair<std::size_t, std::string>> got;
    for (const auto& m : matches) got.emplace_back(m.Index(), std::string(m.Value()));
    const std::vector<std::pair<std::size_t, std::string>> want{{0, ""}, {2, "x"}, {3, ""}};
    EXPECT_EQ(got, want);
}

TEST(RegexTest, MatchesOutliveTheirSubjectAndRegex) {
    std::vector<engine::RegexMatch> kept;
    {
        engine::Regex re("(\\w+)");
        std::string subject = "alpha beta";
        kept = re.Matches(subject);
        subject.assign("xxxxxxxxxx");
    }
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[1].Group(1), "beta");
    EXPECT_EQ(kept[1].Index(), 6u);
    EXPECT_EQ(kept[1].Length(), 4u);
}

TEST(RegexTest, BadPatternAndBadUtf8AreErrors) {
    EXPECT_THROW(engine::Regex("(unclosed"), std::invalid_argument);
    engine::Regex re("a");
    EXPECT_THROW(re.Matches(std::string("\xff\xfe a")), std::invalid_argument);
}

TEST(RegexTest, IgnoreCase) {
    EXPECT_TRUE(engine::Regex("hello", true).IsMatch("HeLLo"));
    EXPECT_FALSE(engine::Regex("hello").IsMatch("HeLLo"));
}

}  // namespace
