/*
 * Keeps one JSON object in memory for the process, loaded from disk on first use and written back
 * whole after a change. Access goes through Data(), which loads the file, leaves out values of
 * foreign types and has a damaged file moved aside. Getters check the stored type and fall back to
 * the default; setters change the object and call Save.
 */
#include "engine/storage/PlayerPrefs.h"

#include <cfloat>
#include <cmath>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "engine/storage/JsonText.h"

namespace engine {

namespace {
struct Store {
    bool loaded = false;
    nlohmann::json data = nlohmann::json::object();
};

Store& S() {
    static Store s;
    return s;
}

std::string FilePath() { return DataFolder::Combine("prefs.json"); }

// What the store itself writes: strings, 32-bit ints and finite floats.
bool IsStoredValue(const nlohmann::json& v) {
    if (v.is_string()) return true;
    // Numbers the getters could not narrow are refused: 3000000000 as an int here, 1e39 as a float
    // below.
    if (v.is_number_integer()) return JsonText::Integer(v, INT32_MIN, INT32_MAX).has_value();
    if (v.is_number_float()) return JsonText::Number(v, -FLT_MAX, FLT_MAX).has_value();
    return false;
}

// Moves the file aside (never over an earlier copy) and says so in one line.
void KeepAside(const std::string& path, const std::string& what) {
    const auto kept = Files::KeepAside(path);
    Debug::LogWarning("PlayerPrefs: prefs.json " + what + "; " +
                      (kept ? "the file is kept as " + *kept : std::string("the file could not be moved aside")) + ".");
}

nlohmann::json& Data() {
    Store& s = S();
    if (!s.loaded) {
        // Set before the load, not after: the Save below calls Data() again, which would otherwise
        // reset s.data and load a second time.
        s.loaded = true;
        s.data = nlohmann::json::object();
        const std::string path = FilePath();
        // Without a file the store stays empty and nothing is logged, as on a first start.
        if (auto text = Files::ReadAllText(path)) {
            auto parsed = JsonText::Parse(*text);
            if (!parsed || !parsed->is_object()) {
                KeepAside(path, "could not be read; starting empty");
                return s.data;
            }
            bool dropped = false;
            for (auto it = parsed->begin(); it != parsed->end(); ++it) {
                if (IsStoredValue(*it))
                    s.data[it.key()] = std::move(*it);
                else
                    dropped = true;
            }
            if (dropped) {
                // The rest is good: write it back at once, so it outlives the copy's removal.
                KeepAside(path, "held values the store cannot read; those take their defaults");
                PlayerPrefs::Save();
            }
        }
    }
    return s.data;
}
}  // namespace

// Types are not converted: a key stored with SetFloat, even as 2.0, gives the default here, and
// GetFloat likewise passes over ints.
int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    auto& d = Data();
    auto it = d.find(key);
    return (it != d.end() && it->is_number_integer()) ? it->get<int>() : defaultValue;
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    auto& d = Data();
    auto it = d.find(key);
    return (it != d.end() && it->is_number_float()) ? it->get<float>() : defaultValue;
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    auto& d = Data();
    auto it = d.find(key);
    return (it != d.end() && it->is_string()) ? it->get<std::string>() : defaultValue;
}

// Data() loads the file before the assignment, so Save writes the other keys back along with this
// one.
void PlayerPrefs::SetInt(const std::string& key, int value) {
    Data()[key] = value;
    Save();
}
void PlayerPrefs::SetFloat(const std::string& key, float value) {
    if (!std::isfinite(value)) {
        // JSON has no such number: it would be written as null and lost.
        Debug::LogWarning("PlayerPrefs: " + key + " is not a finite number; not stored.");
        return;
    }
    // A double holds a float exactly, so GetFloat narrows it back to the same value.
    Data()[key] = static_cast<double>(value);
    if (Data()[key].is_number_integer()) Data()[key] = static_cast<double>(value);
    Save();
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    Data()[key] = value;
    Save();
}
bool PlayerPrefs::HasKey(const std::string& key) { return Data().contains(key); }
// An unknown key causes no write.
void PlayerPrefs::DeleteKey(const std::string& key) {
    if (Data().erase(key) > 0) Save();
}
void PlayerPrefs::DeleteAll() {
    Data() = nlohmann::json::object();
    Save();
}
void PlayerPrefs::Save() {
    // After a failed write the new value stays in memory for later reads.
    if (!Files::WriteAllTextAtomic(FilePath(), Data().dump(2))) Debug::LogError("PlayerPrefs: could not write prefs.json");
}
// Needed after DataFolder::SetPath: the data already loaded would otherwise stay in use and be
// saved into the new folder.
void PlayerPrefs::Reload() { S() = Store{}; }

}  // namespace engine
