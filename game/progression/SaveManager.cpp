#include "game/progression/SaveManager.h"

#include <algorithm>
#include <ctime>
#include <stdexcept>

#include "engine/core/Singleton.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/text/NumberFormat.h"
#include "game/core/CustomLogger.h"
#include "game/progression/AnimalData.h"
#include "game/services/GameTelemetryController.h"
#include "game/ui/HighscoreDisplayMenu.h"

namespace game {

namespace {
constexpr const char* kCaller = "SaveManager";

std::string UtcNow() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}
}  // namespace

void SaveManager::InitializeFilePath() {
    if (!filePath.empty()) return;
    filePath = engine::DataFolder::Path() + "/savedata.json";
    CustomLogger::Log(kCaller, "Save file path: " + filePath);
}

void SaveManager::ResetFilePathForTests() { filePath.clear(); }

void SaveManager::Awake() {
    if (!engine::ClaimSingletonIfEmpty(Instance, this)) return;
    InitializeFilePath();
    LoadGame();
}

void SaveManager::LoadGame() {
    if (engine::Files::Exists(filePath)) {
        const auto text = engine::Files::ReadAllText(filePath);
        if (!text) throw std::runtime_error("Could not read " + filePath);
        // A record that does not decode leaves the fresh one in place (the caller logs the error).
        SaveData loaded = nlohmann::ordered_json::parse(*text).get<SaveData>();
        currentSaveData = std::move(loaded);
        CustomLogger::Log(kCaller, "Game loaded from: " + filePath);
    } else {
        currentSaveData = SaveData{};
        CustomLogger::Log(kCaller, "No save file found. Starting fresh.");
    }
}

void SaveManager::SaveGame() {
    const nlohmann::ordered_json j = currentSaveData;
    if (!engine::Files::WriteAllTextAtomic(filePath, j.dump(2)))
        throw std::runtime_error("Could not write the save file " + filePath);
    CustomLogger::Log(kCaller, "Game saved to: " + filePath);
}

bool SaveManager::AddHighscore(float score) {
    const float oldBest = currentSaveData.highestScoreEver;
    auto& list = currentSaveData.highscores;
    list.push_back(HighscoreEntry{score, UtcNow()});
    std::stable_sort(list.begin(), list.end(),
                     [](const HighscoreEntry& a, const HighscoreEntry& b) { return a.score > b.score; });
    const bool isNewBest = score > oldBest;
    if (isNewBest) {
        currentSaveData.highestScoreEver = score;
        SaveGame();
        if (HighscoreDisplayMenu::Instance) HighscoreDisplayMenu::Instance->CheckAndUpdateHighscore(score);
        else CustomLogger::Log(kCaller, "HighscoreDisplayMenu not found; the menu keeps its best score.");
        if (GameTelemetryController::Instance)
            GameTelemetryController::Instance->LogEvent("new_highscore",
                                                        {AnalyticsParameter("score", static_cast<double>(score))});
        CustomLogger::Log(kCaller, "New highscore event logged: " + engine::NumberFormat::General(score));
    } else {
        SaveGame();
    }
    return isNewBest;
}

bool SaveManager::IsHighscore(float score) const {
    return score != 0.0f && score >= currentSaveData.highestScoreEver;
}

void SaveManager::UpdateAnimalData(const std::vector<AnimalData>& animals) {
    currentSaveData.animalData.clear();
    for (const AnimalData& a : animals) currentSaveData.animalData.push_back({a.animalID, a.animalName, a.hatched});
    SaveGame();
}

void SaveManager::SetFirstAnimalHatched() {
    if (currentSaveData.firstAnimalHatched) return;
    currentSaveData.firstAnimalHatched = true;
    SaveGame();
}

void SaveManager::SetFirstAnimalHatchedFalse() {
    if (!currentSaveData.firstAnimalHatched) return;
    currentSaveData.firstAnimalHatched = false;
    SaveGame();
}

void SaveManager::IncrementTotalAnimalsHatched() {
    ++currentSaveData.totalAnimalsHatched;
    SaveGame();
}

void SaveManager::SetUserRatedGame() {
    if (currentSaveData.userRatedGame) return;
    currentSaveData.userRatedGame = true;
    SaveGame();
}

bool SaveManager::HasSeenRatingPrompt(int promptValue) const {
    return engine::PlayerPrefs::GetInt(RatingPromptSeenKeyPrefix + std::to_string(promptValue), 0) == 1;
}

void SaveManager::MarkRatingPromptAsSeen(int promptValue) {
    engine::PlayerPrefs::SetInt(RatingPromptSeenKeyPrefix + std::to_string(promptValue), 1);
    engine::PlayerPrefs::Save();
}

}  // namespace game
