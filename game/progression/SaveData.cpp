#include "game/progression/SaveData.h"

namespace game {

namespace {
template <class T>
void Read(const nlohmann::ordered_json& j, const char* key, T& out) {
    auto it = j.find(key);
    if (it != j.end() && !it->is_null()) out = it->get<T>();
}
}  // namespace

void to_json(nlohmann::ordered_json& j, const HighscoreEntry& e) {
    j = nlohmann::ordered_json{{"score", e.score}, {"timestamp", e.timestamp}};
}
void from_json(const nlohmann::ordered_json& j, HighscoreEntry& e) {
    Read(j, "score", e.score);
    Read(j, "timestamp", e.timestamp);
}

void to_json(nlohmann::ordered_json& j, const AnimalSaveData& a) {
    j = nlohmann::ordered_json{{"animalID", a.animalID}, {"animalName", a.animalName}, {"hatched", a.hatched}};
}
void from_json(const nlohmann::ordered_json& j, AnimalSaveData& a) {
    Read(j, "animalID", a.animalID);
    Read(j, "animalName", a.animalName);
    Read(j, "hatched", a.hatched);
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
    Read(j, "useGyro", s.useGyro);
    Read(j, "useHighQuality", s.useHighQuality);
    Read(j, "language", s.language);
    Read(j, "vibrationEnabled", s.vibrationEnabled);
    Read(j, "GDPRConsent", s.GDPRConsent);
    Read(j, "musicVolume", s.musicVolume);
    Read(j, "soundVolume", s.soundVolume);
    Read(j, "hasGivenRating", s.hasGivenRating);
    Read(j, "hasSeenSwipeTutorial", s.hasSeenSwipeTutorial);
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
    Read(j, "highscores", d.highscores);
    Read(j, "animalData", d.animalData);
    Read(j, "settings", d.settings);
    Read(j, "firstAnimalHatched", d.firstAnimalHatched);
    Read(j, "totalAnimalsHatched", d.totalAnimalsHatched);
    Read(j, "userRatedGame", d.userRatedGame);
    Read(j, "highestScoreEver", d.highestScoreEver);
}

}  // namespace game
