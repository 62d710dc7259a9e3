#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace game {

// One finished run.
struct HighscoreEntry {
    float score = 0.0f;
    std::string timestamp;  // UTC, "yyyy-MM-dd HH:mm:ss"
};

// One animal of the collection, in the order of the scene's animal list.
struct AnimalSaveData {
    std::string animalID;
    std::string animalName;
    bool hatched = false;
};

struct SettingsData {
    bool useGyro = false;
    bool useHighQuality = true;
    std::string language = "en";
    bool vibrationEnabled = true;
    bool GDPRConsent = false;
    float musicVolume = 1.0f;
    float soundVolume = 1.0f;
    bool hasGivenRating = false;
    bool hasSeenSwipeTutorial = false;
};

// The save file's root record.
struct SaveData {
    std::vector<HighscoreEntry> highscores;
    std::vector<AnimalSaveData> animalData;
    SettingsData settings;
    bool firstAnimalHatched = false;
    int totalAnimalsHatched = 0;
    bool userRatedGame = false;
    float highestScoreEver = 0.0f;
};

// Members in declaration order; a member missing from the file keeps its default.
void to_json(nlohmann::ordered_json& j, const HighscoreEntry& e);
void from_json(const nlohmann::ordered_json& j, HighscoreEntry& e);
void to_json(nlohmann::ordered_json& j, const AnimalSaveData& a);
void from_json(const nlohmann::ordered_json& j, AnimalSaveData& a);
void to_json(nlohmann::ordered_json& j, const SettingsData& s);
void from_json(const nlohmann::ordered_json& j, SettingsData& s);
void to_json(nlohmann::ordered_json& j, const SaveData& d);
void from_json(const nlohmann::ordered_json& j, SaveData& d);

}  // namespace game
