#include "game/progression/SaveManager.h"

#include <algorithm>
#include <ctime>
#include <stdexcept>

#include "engine/core/Singleton.h"
#include "engine/core/Engine.h"
#include "engine/platform/PlatformBridge.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/text/NumberFormat.h"
#include "game/core/CustomLogger.h"
#include "game/progression/AnimalData.h"
#include "game/progression/CloudSaveManager.h"
#include "game/services/GameTelemetryController.h"
#include "game/ui/TimeManager.h"
#include "game/ui/HighscoreDisplayMenu.h"

namespace game {

namespace {
constexpr const char* kCaller = "SaveManager";

std::string UtcNow() {
    const std::time_t now = static_cast<std::time_t>(engine::PlatformBridge::Current().UtcNowUnixSeconds());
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
    if (!engine::Files::Exists(filePath)) {
        currentSaveData = SaveData{};
        CustomLogger::Log(kCaller, "No save file found. Starting fresh.");
        return;
    }
    const auto text = engine::Files::ReadAllText(filePath);
    try {
        if (!text) throw std::runtime_error("the file cannot be read");
        const nlohmann::ordered_json j = nlohmann::ordered_json::parse(*text);
        if (!j.is_object()) throw std::runtime_error("the file holds no save record");
        SaveData loaded = j.get<SaveData>();
        currentSaveData = std::move(loaded);
        CustomLogger::Log(kCaller, "Game loaded from: " + filePath);
    } catch (const std::exception& e) {
        // The game goes on with the fresh record; the next save would replace the only copy of
        // the player's progress, so the unreadable text is kept beside it first.
        currentSaveData = SaveData{};
        const bool kept = text && engine::Files::WriteAllTextAtomic(UnreadableCopyPath(), *text);
        CustomLogger::Log(kCaller, std::string("Save file could not be loaded (") + e.what() + "). Starting fresh" +
                                       (kept ? "; the unreadable file is kept at " + UnreadableCopyPath() : "") + ".");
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

void SaveManager::EnsureAnimalDataInitialized(const std::vector<AnimalData>& sourceAnimals) {
    if (!currentSaveData.animalData.empty()) return;
    currentSaveData.animalData = {};
    for (const AnimalData& a : sourceAnimals) currentSaveData.animalData.push_back({a.animalID, a.animalName, false});
    SaveGame();
    CustomLogger::Log(kCaller, "[SaveManager] Initialized animalData based on AnimalManager list.");
}

void SaveManager::MigrateAnimalIDsIfMissing(const std::vector<AnimalData>& gameAnimalDefs) {
    for (AnimalSaveData& record : currentSaveData.animalData) {
        if (!record.animalID.empty()) continue;
        for (const AnimalData& def : gameAnimalDefs) {
            if (def.animalName != record.animalName) continue;
            record.animalID = def.animalID;
            CustomLogger::Log(kCaller, "Migrated animal '" + record.animalName + "' to ID '" + record.animalID + "'.");
            break;
        }
    }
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

void SaveManager::ResetSaveData() {
    SettingsData kept = currentSaveData.settings;
    currentSaveData = SaveData{};
    currentSaveData.settings = std::move(kept);
    SaveGame();
    CustomLogger::Log(kCaller, "Save data has been reset.");
    if (CloudSaveManager::Instance) CloudSaveManager::Instance->PushAllDataToCloud();
    else CustomLogger::Log(kCaller, "CloudSaveManager not found; the cloud record keeps the old progress.");
    if (TimeManager::Instance) TimeManager::Instance->ResumeGame();
    else CustomLogger::Log(kCaller, "TimeManager not found; the game is not resumed.");
    // Every object of the scene is built again and loads the file just written.
    scene()->engine()->RequestSceneReload();
}

}  // namespace game
