#include "engine/storage/PlayerPrefs.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"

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

nlohmann::json& Data() {
    Store& s = S();
    if (!s.loaded) {
        s.loaded = true;
        s.data = nlohmann::json::object();
        if (auto text = Files::ReadAllText(FilePath())) {
            auto parsed = nlohmann::json::parse(*text, nullptr, false);
            if (parsed.is_object())
                s.data = std::move(parsed);
            else
                Debug::LogWarning("PlayerPrefs: prefs.json is not valid JSON; starting empty.");
        }
    }
    return s.data;
}
}  // namespace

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

void PlayerPrefs::SetInt(const std::string& key, int value) {
    Data()[key] = value;
    Save();
}
void PlayerPrefs::SetFloat(const std::string& key, float value) {
    Data()[key] = static_cast<double>(value);
    if (Data()[key].is_number_integer()) Data()[key] = static_cast<double>(value);
    Save();
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    Data()[key] = value;
    Save();
}
bool PlayerPrefs::HasKey(const std::string& key) { return Data().contains(key); }
void PlayerPrefs::DeleteKey(const std::string& key) {
    if (Data().erase(key) > 0) Save();
}
void PlayerPrefs::DeleteAll() {
    Data() = nlohmann::json::object();
    Save();
}
void PlayerPrefs::Save() {
    if (!Files::WriteAllTextAtomic(FilePath(), Data().dump(2))) Debug::LogError("PlayerPrefs: could not write prefs.json");
}
void PlayerPrefs::Reload() { S() = Store{}; }

}  // namespace engine
