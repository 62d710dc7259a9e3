// settings.json in the data folder: a readable object overrides the defaults key by key; any
// other text leaves the defaults and is kept aside.
#include "engine/platform/AppSettings.h"
#include "engine/storage/Files.h"
#include "engine/storage/JsonText.h"
#include "tests/fuzz/FuzzSupport.h"

// Both files are written into a folder made new for this input, so the single kept copy counted
// below can only come from this text. The defaults hold a nested key, which shows whether they
// survive the loading of the second file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string folder = fuzz::FreshDataFolder();
    const std::string defaults = folder + "/defaults.json";
    const std::string overrides = folder + "/settings.json";
    const std::string text(fuzz::Text(data, size));
    engine::Files::WriteAllTextAtomic(defaults, R"({"cloudSave": {"host": "https://d.example", "apiKey": "default"}})");
    engine::Files::WriteAllTextAtomic(overrides, text);
    const engine::AppSettings s = engine::AppSettings::Load(defaults, overrides);

    const auto doc = engine::JsonText::Parse(text);
    // A document such as [1] parses but has no keys to override with, so it is treated like broken
    // text.
    if (!doc || !doc->is_object()) {
        fuzz::Require(s.GetString("cloudSave.apiKey") == "default", "defaults stay");
        fuzz::Require(!engine::Files::Exists(overrides), "an unreadable file is moved aside");
        fuzz::Require(fuzz::CountFiles(folder, "settings.json.unreadable-") == 1, "one kept copy");
        return 0;
    }
    fuzz::Require(engine::Files::Exists(overrides), "a readable file stays");
    for (auto it = doc->begin(); it != doc->end(); ++it) {
        // GetString and Has take dotted paths, so a key "a.b" would be looked up as b inside a and
        // not as this member.
        if (it.key().find('.') != std::string::npos) continue;  // not reachable by a dotted path
        fuzz::Require(s.Has(it.key()), "every key is there", it.key());
        // Values of other kinds are checked only for being present.
        if (it->is_string()) fuzz::Require(s.GetString(it.key()) == it->get<std::string>(), "string value", it.key());
    }
    // The default is demanded only when the text has no cloudSave member, since one that is there
    // may replace the key.
    if (!doc->contains("cloudSave")) fuzz::Require(s.GetString("cloudSave.apiKey") == "default", "untouched default");
    return 0;
}
