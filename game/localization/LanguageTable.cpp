/*
 * Keeps the languages in one table that is built on the first call and then shared by reference.
 */
#include "game/localization/LanguageTable.h"

namespace game {

const std::vector<std::pair<std::string, std::string>>& InterfaceLanguages() {
    // A vector keeps the written order, which a map would sort by code. Font and localization
    // managers both take their names from here, so a code without a row has no native name in the
    // menu.
    static const std::vector<std::pair<std::string, std::string>> table{
        {"en", "English"},   {"de", "Deutsch"},      {"pl", "Polski"},     {"es", "Español"},
        {"fr", "Français"},  {"it", "Italiano"},     {"ru", "Русский"},    {"ko", "한국어"},
        {"ja", "日本語"},    {"pt", "Português"},    {"tr", "Türkçe"},     {"nl", "Nederlands"},
        {"da", "Dansk"},     {"az", "Azərbaycan"},   {"zh", "中文"},       {"cs", "Čeština"},
        {"hu", "Magyar"},    {"hr", "Hrvatski"},     {"ro", "Română"},     {"sk", "Slovenčina"},
        {"sl", "Slovenščina"}, {"sv", "Svenska"},    {"no", "Norsk"},      {"fi", "Suomi"},
        {"id", "Bahasa Indonesia"}, {"fa", "فارسی"}, {"ar", "العربية"},
    };
    return table;
}

}  // namespace game
