/*
 * Owns the player's progress in memory and keeps it on disk as a save file with a backup of the
 * version before it. Awake fixes the path and loads; after that the methods that change the record
 * save it at once through SaveGame and WriteRecord. Two flags carry what loading found into the
 * next write: fileIsGood says that the present file may become the backup, and keepAsideDue says
 * that a damaged file still has to be preserved before it is overwritten.
 */
#include "game/progression/SaveManager.h"

#include <algorithm>
#include <ctime>
#include <cstdio>

#include <unistd.h>

#include "engine/core/Singleton.h"
#include "engine/core/Engine.h"
#include "engine/platform/PlatformBridge.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/text/NumberFormat.h"
#include "game/base/CustomLogger.h"
#include "game/progression/AnimalData.h"
#include "game/progression/CloudSaveManager.h"
#include "game/services/GameTelemetryController.h"
#include "game/base/TimeManager.h"

namespace game {

namespace {
constexpr const char* kCaller = "SaveManager";

// The fixed-width fields, largest unit first, make these timestamps sort by time when compared as
// text. gmtime_r fills the local struct instead of a shared static one.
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
    // Resolved once and then kept, until ResetFilePathForTests empties it.
    if (!filePath.empty()) return;
    filePath = engine::DataFolder::Path() + "/savedata.json";
    CustomLogger::Log(kCaller, "Save file path: " + filePath);
}

void SaveManager::ResetFilePathForTests() { filePath.clear(); }

void SaveManager::Awake() {
    // A component that does not get the singleton stops here and touches neither the file nor the
    // record.
    if (!engine::ClaimSingletonIfEmpty(Instance, this)) return;
    InitializeFilePath();
    LoadGame();
}

void SaveManager::LoadGame() {
    // Until a whole file has been read or written, fileIsGood stays false, so WriteRecord will not
    // replace the backup with a file that was damaged or never there.
    fileIsGood = false;
    keepAsideDue = false;
    if (!engine::Files::Exists(filePath)) {
        // A file kept aside at the last start, before anything was saved again: the backup is
        // all there is of it.
        if (LoadBackup()) return;
        currentSaveData = SaveData{};
        CustomLogger::Log(kCaller, "No save file found. Starting fresh.");
        return;
    }
    const auto text = engine::Files::ReadAllText(filePath);
    // A file that cannot be read takes the same path as one that cannot be decoded, so it is kept
    // aside too.
    const SaveDecodeResult decoded = text ? DecodeSaveData(*text) : SaveDecodeResult{{}, {}, "the file cannot be read"};
    if (decoded.Whole()) {
        currentSaveData = *decoded.record;
        fileIsGood = true;
        CustomLogger::Log(kCaller, "Game loaded from: " + filePath);
        return;
    }
    // Whatever the game cannot read whole is kept under a new name before a save replaces it, and
    // the one-time cloud merge becomes due again, so that the cloud can bring lost progress back.
    std::string reason = decoded.error;
    if (decoded.record) {
        reason = "invalid members:";
        for (const std::string& m : decoded.invalid) reason += " " + m;
    }
    KeepFileAside(reason);
    MarkCloudMergeDue();
    // A partly readable file is preferred to the backup because it holds the later progress: a bad
    // volume costs only that setting, not the scores. fileIsGood stays false, so the older backup
    // survives the next save.
    if (decoded.record) {
        currentSaveData = *decoded.record;
        CustomLogger::Log(kCaller, "Game loaded from: " + filePath + " (invalid members take their defaults)");
        return;
    }
    if (LoadBackup()) return;
    currentSaveData = SaveData{};
    CustomLogger::Log(kCaller, "No readable save file or backup. Starting fresh.");
}

// Less strict than the main load: a backup with invalid members is accepted, those members at
// their defaults, since nothing better is left to try. On failure currentSaveData is untouched and
// the caller chooses what to start with.
bool SaveManager::LoadBackup() {
    const auto text = engine::Files::ReadAllText(BackupPath());
    if (!text) return false;
    SaveDecodeResult backup = DecodeSaveData(*text);
    if (!backup.record) return false;
    currentSaveData = std::move(*backup.record);
    CustomLogger::Log(kCaller, "Game loaded from the backup: " + BackupPath());
    return true;
}

// A failure is not final: keepAsideDue makes WriteRecord try again, and refuse to save until it
// works.
bool SaveManager::KeepFileAside(const std::string& reason) {
    const auto kept = engine::Files::KeepAside(filePath);
    keepAsideDue = !kept;
    CustomLogger::Log(kCaller, "Save file could not be read whole (" + reason + "); " +
                                   (kept ? "kept aside as " + *kept : std::string("no copy could be made yet")) + ".");
    return kept.has_value();
}

void SaveManager::MarkCloudMergeDue() {
    engine::PlayerPrefs::SetInt(CloudSaveManager::CheckProgressKey, 1);
    engine::PlayerPrefs::Save();
}

bool SaveManager::SaveGame() {
    if (!WriteRecord(currentSaveData)) return false;
    CustomLogger::Log(kCaller, "Game saved to: " + filePath);
    return true;
}

// Takes the record as an argument so that ResetSaveData can write a new one before giving up the
// one in memory. The order matters: preserve a damaged file, turn a good one into the backup, then
// replace it.
bool SaveManager::WriteRecord(const SaveData& record) {
    if (keepAsideDue && engine::Files::Exists(filePath) && !engine::Files::KeepAside(filePath)) {
        CustomLogger::Log(kCaller, "Save failed: the unreadable save file could not be kept aside; it is not overwritten.");
        return false;
    }
    keepAsideDue = false;
    // The file as it is becomes the backup: a second name for the same bytes, swapped in
    // atomically, so that a crash at any point leaves both names on a whole file.
    if (fileIsGood) {
        const std::string temp = BackupPath() + ".tmp";
        ::unlink(temp.c_str());
        // link() fails when the new name exists, so the link is made under a temporary name and
        // rename() swaps it over the old backup. For a moment save and backup are the same file,
        // so the save must be replaced by a new file; writing into it in place would change the
        // backup as well.
        if (::link(filePath.c_str(), temp.c_str()) != 0 || std::rename(temp.c_str(), BackupPath().c_str()) != 0) {
            ::unlink(temp.c_str());
            // Where linking fails, for example on a file system without hard links, the bytes are
            // copied instead. A backup that cannot be made is logged but does not stop the save.
            const auto previous = engine::Files::ReadAllText(filePath);
            if (!previous || !engine::Files::WriteAllTextAtomic(BackupPath(), *previous))
                CustomLogger::Log(kCaller, "The backup save file could not be written: " + BackupPath());
        }
    }
    // This conversion runs the to_json overload for SaveData.
    const nlohmann::ordered_json j = record;
    if (!engine::Files::WriteAllTextAtomic(filePath, j.dump(2))) {
        CustomLogger::Log(kCaller, "Save failed: could not write " + filePath);
        return false;
    }
    // Set only after a successful write, so the next save can turn this file into the backup.
    fileIsGood = true;
    return true;
}

// Each run is recorded, best or not, and the list has no length limit. The stable sort puts the
// best first and leaves equal scores in the order they were made.
bool SaveManager::AddHighscore(float score) {
    const float oldBest = currentSaveData.highestScoreEver;
    auto& list = currentSaveData.highscores;
    list.push_back(HighscoreEntry{score, UtcNow()});
    std::stable_sort(list.begin(), list.end(),
                     [](const HighscoreEntry& a, const HighscoreEntry& b) { return a.score > b.score; });
    // Strictly greater: with a best of 120, a run of 120 is listed but returns false.
    const bool isNewBest = score > oldBest;
    if (isNewBest) {
        currentSaveData.highestScoreEver = score;
        // Saved before the event and the telemetry go out, so listeners find the new best already
        // in the record. A failed save does not change the return value.
        SaveGame();
        if (!OnBestScoreChanged.Raise(score))
            CustomLogger::Log(kCaller, "HighscoreDisplayMenu not found; the menu keeps its best score.");
        if (GameTelemetryController::Instance)
            GameTelemetryController::Instance->LogEvent("new_highscore",
                                                        {AnalyticsParameter("score", static_cast<double>(score))});
        CustomLogger::Log(kCaller, "New highscore event logged: " + engine::NumberFormat::General(score));
    } else {
        SaveGame();
    }
    return isNewBest;
}

// Equality counts here, unlike in AddHighscore, so a score that was just stored as the best still
// qualifies. Zero is excluded because it would otherwise match the best of 0 in a fresh record.
bool SaveManager::IsHighscore(float score) const {
    return score != 0.0f && score >= currentSaveData.highestScoreEver;
}

// Replaces the whole list, so the caller has to pass the full collection in its order; an animal
// left out loses its saved state.
void SaveManager::UpdateAnimalData(const std::vector<AnimalData>& animals) {
    currentSaveData.animalData.clear();
    for (const AnimalData& a : animals) currentSaveData.animalData.push_back({a.animalID, a.animalName, a.hatched});
    SaveGame();
}

// Seeds an empty list only, so existing progress is never overwritten. Animals start unhatched,
// whatever the source's own hatched flag says.
void SaveManager::EnsureAnimalDataInitialized(const std::vector<AnimalData>& sourceAnimals) {
    if (!currentSaveData.animalData.empty()) return;
    currentSaveData.animalData = {};
    for (const AnimalData& a : sourceAnimals) currentSaveData.animalData.push_back({a.animalID, a.animalName, false});
    SaveGame();
    CustomLogger::Log(kCaller, "[SaveManager] Initialized animalData based on AnimalManager list.");
}

// Matches by name, and the first definition with that name wins. Records that already have an ID
// are skipped, and one without a match keeps its empty ID and is tried again at the next call.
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

// Writes only on a real change, so repeated calls cost no disk access.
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

// Kept in PlayerPrefs under one key per prompt value, outside the save file, so ResetSaveData does
// not bring seen prompts back.
bool SaveManager::HasSeenRatingPrompt(int promptValue) const {
    return engine::PlayerPrefs::GetInt(RatingPromptSeenKeyPrefix + std::to_string(promptValue), 0) == 1;
}

void SaveManager::MarkRatingPromptAsSeen(int promptValue) {
    engine::PlayerPrefs::SetInt(RatingPromptSeenKeyPrefix + std::to_string(promptValue), 1);
    engine::PlayerPrefs::Save();
}

// Clears scores, animals and the other progress but carries the settings over. The last good save
// becomes the backup during this write, so the old progress stays there until the next save.
void SaveManager::ResetSaveData() {
    SaveData fresh;
    fresh.settings = currentSaveData.settings;
    // The progress in memory goes only once the file holds the reset record.
    if (!WriteRecord(fresh)) {
        CustomLogger::Log(kCaller, "Save data could not be reset; the progress is kept.");
        return;
    }
    currentSaveData = std::move(fresh);
    CustomLogger::Log(kCaller, "Game saved to: " + filePath);
    CustomLogger::Log(kCaller, "Save data has been reset.");
    // Has to follow the assignment above, because the push builds its record from local progress
    // when it is sent.
    if (CloudSaveManager::Instance) CloudSaveManager::Instance->PushAllDataToCloud();
    else CustomLogger::Log(kCaller, "CloudSaveManager not found; the cloud record keeps the old progress.");
    if (TimeManager::Instance) TimeManager::Instance->ResumeGame();
    else CustomLogger::Log(kCaller, "TimeManager not found; the game is not resumed.");
    // Every object of the scene is built again and loads the file just written.
    scene()->engine()->RequestSceneReload();
}

}  // namespace game
