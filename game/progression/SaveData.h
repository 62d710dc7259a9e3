#pragma once
#include <optional>
#include <string>
#include <string_view>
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

// A save file's text read back. A member that is missing keeps its default; one of the wrong type
// or out of range (a number that is not finite, a count that is not a whole 32-bit number, a
// volume outside 0..1) takes its default too and is named in `invalid`, so that the caller keeps
// the file aside before anything overwrites it. No record at all when the text is no JSON object.
struct SaveDecodeResult {
    std::optional<SaveData> record;
    std::vector<std::string> invalid;  // dotted member names
    std::string error;                 // why there is no record
    bool Whole() const { return record && invalid.empty(); }
};
SaveDecodeResult DecodeSaveData(std::string_view text);

// Members in declaration order. Reading through from_json takes the decoder's record as it is.
void to_json(nlohmann::ordered_json& j, const HighscoreEntry& e);
void to_json(nlohmann::ordered_json& j, const AnimalSaveData& a);
void to_json(nlohmann::ordered_json& j, const SettingsData& s);
void to_json(nlohmann::ordered_json& j, const SaveData& d);
void from_json(const nlohmann::ordered_json& j, SaveData& d);

}  // namespace game
