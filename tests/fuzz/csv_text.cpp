// The localisation table and the facts table: lines split into cells, tables into lines.
#include <algorithm>
#include <string>
#include <vector>

#include "game/localization/CsvText.h"
#include "game/localization/LocalizationManager.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

std::string Quoted(const std::string& cell) {
    std::string out = "\"";
    for (char c : cell) {
        out.push_back(c);
        if (c == '"') out.push_back('"');
    }
    return out + "\"";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz::Text(data, size);

    // Any line splits without failing; cells written back quoted split into the same cells.
    const std::vector<std::string> cells = game::SplitCSVLine(text);
    if (text.find('\n') == std::string_view::npos) {
        std::string line;
        for (std::size_t i = 0; i < cells.size(); ++i) line += (i ? "," : "") + Quoted(cells[i]);
        if (!cells.empty()) fuzz::Require(game::SplitCSVLine(line) == cells, "quoted cells split back", line);
    }

    // Pieces with empty ones kept join back into the text.
    const std::vector<std::string> pieces = game::SplitText(text, ",", true);
    std::string joined;
    for (std::size_t i = 0; i < pieces.size(); ++i) joined += (i ? "," : "") + pieces[i];
    fuzz::Require(joined == text, "split text joins back");
    for (const auto& p : game::SplitText(text, "\r\n", false))
        fuzz::Require(!p.empty() && p.find_first_of("\r\n") == std::string::npos, "rows hold no line break");

    // A whole table: the chosen language is one the header names, and keys and texts are trimmed.
    static game::LocalizationManager* table = new game::LocalizationManager();
    table->currentLanguage = "en";
    table->ParseCSV(std::string(text));
    if (!table->localizedText.empty()) {
        const auto& langs = table->availableLanguages;
        fuzz::Require(std::find(langs.begin(), langs.end(), table->currentLanguage) != langs.end(), "language is in the header");
    }
    for (const auto& [key, value] : table->localizedText) {
        fuzz::Require(game::TrimText(key) == key && game::TrimText(value) == value, "keys and texts are trimmed");
    }
    return 0;
}
