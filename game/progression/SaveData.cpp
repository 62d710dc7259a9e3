#include "game/progression/SaveData.h"

#include <cstdint>

namespace game {

namespace {
// A member that is missing, null or of the wrong type keeps its default: a hand-edited or
// older file still gives a usable record.
template <class T>
void Read(const nlohmann::ordered_json& j, const char* key, T& out) {
    if (!j.is_object()) return;
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return;
    try {
        out = it->get<T>();
    } catch (const nlohmann::json::exception&) {
    }
}

// Lists keep the elements that are records; anything else in them is dropped.
template <class T>
void ReadList(const nlohmann::ordered_json& j, const char* key, std::vector<T>& out) {
    if (!j.is_object()) return;
    auto it = j.find(key);
    if (it == j.end() || !it->is_array()) return;
    std::vector<T> list;
    for (const auto& item : *it) {
        if (!item.is_object()) continue;
        T value{};
        from_json(item, value);
        list.push_back(std::move(value));
    }
    out = std::move(list);
}

// Whole numbers only for the counter; a fraction or an out-of-range value keeps the default.
void ReadInt(const nlohmann::ordered_json& j, const char* key, int& out) {
    if (!j.is_object()) return;
    auto it = j.find(key);
    if (it == j.end()) return;
    if (it->is_number_integer()) {
        const auto v = it->get<long long>();
        if (v >= INT32_MIN && v <= INT32_MAX) out = static_cast<int>(v);
    }
}

// JSON numbers only (a bool would otherwise convert).
void ReadFloat(const nlohmann::ordered_json& j, const char* key, float& out) {
    if (!j.is_object()) return;
    auto it = j.find(key);
    if (it != j.end() && it->is_number()) out = it->get<float>();
}

void ReadBool(const nlohmann::ordered_json& j, const char* key, bool& out) {
    if (!j.is_object()) return;
    auto it = j.find(key);
    if (it != j.end() && it->is_boolean()) out = it->get<bool>();
}
}  // namespace

void to_json(nlohmann::ordered_json& j, const HighscoreEntry& e) {
    j = nlohmann::ordered_json{{"score", e.score}, {"timestamp", e.timestamp}};
}
void from_json(const nlohmann::ordered_json& j, HighscoreEntry& e) {
    ReadFloat(j, "score", e.score);
    Read(j, "timestamp", e.timestamp);
}

void to_json(nlohmann::ordered_json& j, const AnimalSaveData& a) {
    j = nlohmann::ordered_json{{"animalID", a.animalID}, {"animalName", a.animalName}, {"hatched", a.hatched}};
}
void from_json(const nlohmann::ordered_json& j, AnimalSaveData& a) {
    Read(j, "animalID", a.animalID);
    Read(j, "animalName", a.animalName);
    ReadBool(j, "hatched", a.hatched);
}

void to_json(nlohmann::ordered_json& j, const SettingsData& s) {
    j = nlohmann::ordered_json{{"useGyro", s.useGyro},
                               {"useHighQuality", s.useHighQuality},
                               {"language", s.language},
                               {"vibrationEnabled", s.vibrationEnabled},
                               {"GDPRConsent", s.GDPRConsent},
                               {"musicVolume", s.musicVolume},
                               {"soundVolume", s.soundVolume},
                               {"hasGivenRating", s.hasGivenRating},
                               {"hasSeenSwipeTutorial", s.hasSeenSwipeTutorial}};
}
void from_json(const nlohmann::ordered_json& j, SettingsData& s) {
    ReadBool(j, "useGyro", s.useGyro);
    ReadBool(j, "useHighQuality", s.useHighQuality);
    Read(j, "language", s.language);
    ReadBool(j, "vibrationEnabled", s.vibrationEnabled);
    ReadBool(j, "GDPRConsent", s.GDPRConsent);
    ReadFloat(j, "musicVolume", s.musicVolume);
    ReadFloat(j, "soundVolume", s.soundVolume);
    ReadBool(j, "hasGivenRating", s.hasGivenRating);
    ReadBool(j, "hasSeenSwipeTutorial", s.hasSeenSwipeTutorial);
}

void to_json(nlohmann::ordered_json& j, const SaveData& d) {
    j = nlohmann::ordered_json{{"highscores", d.highscores},
                               {"animalData", d.animalData},
                               {"settings", d.settings},
                               {"firstAnimalHatched", d.firstAnimalHatched},
                               {"totalAnimalsHatched", d.totalAnimalsHatched},
                               {"userRatedGame", d.userRatedGame},
                               {"highestScoreEver", d.highestScoreEver}};
}
void from_json(const nlohmann::ordered_json& j, SaveData& d) {
    ReadList(j, "highscores", d.highscores);
    ReadList(j, "animalData", d.animalData);
    if (auto it = j.is_object() ? j.find("settings") : j.end(); it != j.end() && it->is_object())
        from_json(*it, d.settings);
    ReadBool(j, "firstAnimalHatched", d.firstAnimalHatched);
    ReadInt(j, "totalAnimalsHatched", d.totalAnimalsHatched);
    ReadBool(j, "userRatedGame", d.userRatedGame);
    ReadFloat(j, "highestScoreEver", d.highestScoreEver);
}

}  // namespace game
