#pragma once
#include <string>
#include <string_view>

namespace engine {

// The device's interface language, as the engine reports it to game code.
enum class SystemLanguage {
    Afrikaans, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, Czech, Danish, Dutch, English,
    Estonian, Faroese, Finnish, French, German, Greek, Hebrew, Hungarian, Icelandic, Indonesian, Italian,
    Japanese, Korean, Latvian, Lithuanian, Norwegian, Polish, Portuguese, Romanian, Russian, SerboCroatian,
    Slovak, Slovenian, Spanish, Swedish, Thai, Turkish, Ukrainian, Vietnamese, ChineseSimplified,
    ChineseTraditional, Hindi, Unknown
};

std::string_view SystemLanguageName(SystemLanguage language);

// From a locale name such as "de_DE.UTF-8", "pt-BR", "zh_TW" or "sr@latin"; Unknown for anything
// else ("C", "POSIX", empty, an unlisted language).
SystemLanguage SystemLanguageFromLocale(std::string_view locale);

}  // namespace engine
