/*
 * Pins how locale strings map to SystemLanguage values and how those values are named.
 */
#include "engine/platform/SystemLanguage.h"

#include <gtest/gtest.h>

namespace {

TEST(SystemLanguageTest, FromLocaleNames) {
    using L = engine::SystemLanguage;
    struct Case {
        const char* locale;
        L language;
    };
    // The rows mix both separators, charset suffixes, an @ modifier and swapped letter case. Plain
    // zh counts as simplified, while TW or Hant gives traditional; sr and hr share one value. C,
    // POSIX, an empty string and an unlisted code all give Unknown.
    const Case cases[] = {
        {"de_DE.UTF-8", L::German},          {"en_US", L::English},
        {"pt-BR", L::Portuguese},            {"zh_CN.UTF-8", L::ChineseSimplified},
        {"zh", L::ChineseSimplified},        {"zh_TW", L::ChineseTraditional},
        {"zh-Hant-HK", L::ChineseTraditional}, {"sr@latin", L::SerboCroatian},
        {"hr_HR", L::SerboCroatian},         {"nb_NO", L::Norwegian},
        {"FR_fr", L::French},                {"id_ID", L::Indonesian},
        {"C", L::Unknown},                   {"POSIX", L::Unknown},
        {"", L::Unknown},                    {"xx_YY", L::Unknown},
    };
    // The streamed locale tells which row failed.
    for (const auto& c : cases) EXPECT_EQ(engine::SystemLanguageFromLocale(c.locale), c.language) << c.locale;
}

TEST(SystemLanguageTest, Names) {
    EXPECT_EQ(engine::SystemLanguageName(engine::SystemLanguage::German), "German");
    EXPECT_EQ(engine::SystemLanguageName(engine::SystemLanguage::ChineseTraditional), "ChineseTraditional");
    EXPECT_EQ(engine::SystemLanguageName(engine::SystemLanguage::Unknown), "Unknown");
}

}  // namespace
