// prefs.json: whatever the file holds, the store reads only values it could have written, keeps
// a file it cannot read whole aside, and what it then writes reads back the same.
#include <cfloat>
#include <cstdint>

#include "engine/storage/Files.h"
#include "engine/storage/JsonText.h"
#include "engine/storage/PlayerPrefs.h"
#include "tests/fuzz/FuzzSupport.h"

using engine::JsonText;
using engine::PlayerPrefs;

namespace {

// What the store must give for every member of a readable document.
void CheckMembers(const nlohmann::json& doc, bool& allGood) {
    allGood = true;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& key = it.key();
        const nlohmann::json& v = *it;
        if (v.is_string()) {
            fuzz::Require(PlayerPrefs::GetString(key, "\x01") == v.get<std::string>(), "string value", key);
        } else if (auto i = v.is_number_integer() ? JsonText::Integer(v, INT32_MIN, INT32_MAX) : std::nullopt) {
            fuzz::Require(PlayerPrefs::GetInt(key, 12345) == *i || *i == 12345, "int value", key);
        } else if (auto f = v.is_number_float() ? JsonText::Number(v, -FLT_MAX, FLT_MAX) : std::nullopt) {
            fuzz::Require(PlayerPrefs::GetFloat(key, 0.5f) == static_cast<float>(*f) || static_cast<float>(*f) == 0.5f,
                          "float value", key);
        } else {
            allGood = false;
            fuzz::Require(!PlayerPrefs::HasKey(key), "an unreadable value was kept", key);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string folder = fuzz::FreshDataFolder();
    const std::string path = folder + "/prefs.json";
    const std::string text(fuzz::Text(data, size));
    fuzz::Require(engine::Files::WriteAllTextAtomic(path, text), "write prefs.json");
    PlayerPrefs::Reload();

    const auto doc = JsonText::Parse(text);
    bool allGood = false;
    if (doc && doc->is_object()) CheckMembers(*doc, allGood);
    else fuzz::Require(!PlayerPrefs::HasKey(""), "an unreadable file gave values");
    const int copies = fuzz::CountFiles(folder, "prefs.json.unreadable-");
    fuzz::Require(copies == (allGood ? 0 : 1), "an unreadable file is kept aside once", std::to_string(copies));
    if (copies == 1) {
        // The copy holds the original text, whole.
        for (const auto& e : std::filesystem::directory_iterator(folder))
            if (e.path().filename().string().rfind("prefs.json.unreadable-", 0) == 0)
                fuzz::Require(engine::Files::ReadAllText(e.path().string()) == text, "the kept copy is the file");
    }

    // Written back and read again: the same values.
    PlayerPrefs::SetString("fuzz-marker", "m");
    PlayerPrefs::Reload();
    fuzz::Require(PlayerPrefs::GetString("fuzz-marker") == "m", "marker survives");
    if (doc && doc->is_object()) {
        bool again = false;
        nlohmann::json rest = *doc;
        rest.erase("fuzz-marker");
        CheckMembers(rest, again);
    }
    fuzz::Require(fuzz::CountFiles(folder, "prefs.json.unreadable-") == copies, "a written file reads whole");
    return 0;
}
