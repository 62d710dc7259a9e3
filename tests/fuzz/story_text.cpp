// The story resource: the text of one language is scanned out of the JSON document.
#include <nlohmann/json.hpp>

#include "game/localization/StoryNookManager.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz::Text(data, size);
    // Any document: no failure, and only a language that is named can be found.
    const auto found = game::StoryNookManager::ExtractTranslation(text, "en");
    if (found) fuzz::Require(text.find("\"en\"") != std::string_view::npos, "found a language that is not named");

    // A story written by a JSON writer comes back as written, as long as it holds only what the
    // scan undoes (line breaks and quotes) and no other escapes.
    const std::string story(text);
    for (unsigned char c : story)
        if (c == '\\' || (c < 0x20 && c != '\n')) return 0;
    std::string document;
    try {
        document = nlohmann::ordered_json{{"en", story}, {"de", "x"}}.dump(2);
    } catch (const nlohmann::json::exception&) {
        return 0;  // not UTF-8: no such story can be written
    }
    const auto back = game::StoryNookManager::ExtractTranslation(document, "en");
    fuzz::Require(back && *back == story, "story round trip", document);
    return 0;
}
