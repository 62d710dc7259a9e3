#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/progression/SaveData.h"

namespace game {

struct AnimalData;

// Owns the process's one save record and its file "savedata.json" in the persistent data folder.
class SaveManager : public engine::Component {
public:
    static inline engine::Ref<SaveManager> Instance;
    // Raised with the new best whenever the best score ever rises: a run's new best, or one the
    // cloud brought back. Static, so that a view may subscribe before this wakes.
    static inline engine::Event<float> OnBestScoreChanged;
    static constexpr const char* RatingPromptSeenKeyPrefix = "rating_prompt_seen_";

    // Never empty: a fresh record until the file is read, and whenever it cannot be.
    SaveData currentSaveData;

    // Fixes the file's path once per process (before the first scene); later calls keep it.
    static void InitializeFilePath();
    // Tests only: forget the path so the next scene takes the current data folder.
    static void ResetFilePathForTests();
    static const std::string& FilePath() { return filePath; }

    void Awake() override;

    // Writes the record over the file, keeping the previous good file as the backup. False (and
    // logged) when the file could not be written: the file and the record stay as they were.
    bool SaveGame();
    void LoadGame();
    bool AddHighscore(float score);
    bool IsHighscore(float score) const;
    void UpdateAnimalData(const std::vector<AnimalData>& animals);
    void EnsureAnimalDataInitialized(const std::vector<AnimalData>& sourceAnimals);

    void SetFirstAnimalHatched();
    void SetFirstAnimalHatchedFalse();
    bool IsFirstAnimalHatched() const { return currentSaveData.firstAnimalHatched; }
    void IncrementTotalAnimalsHatched();
    int GetTotalAnimalsHatched() const { return currentSaveData.totalAnimalsHatched; }
    bool HasUserRatedGame() const { return currentSaveData.userRatedGame; }
    void SetUserRatedGame();
    bool HasSeenRatingPrompt(int promptValue) const;
    void MarkRatingPromptAsSeen(int promptValue);

    // The player's reset: progress starts over, settings and rating-prompt keys stay, the cloud
    // record is overwritten and the scene reloads.
    void ResetSaveData();

    // The previous good file, kept by every save; loaded when the file itself cannot be read.
    static std::string BackupPath() { return filePath + ".bak"; }

private:
    // Fills empty animal ids by name (for files written before the ids existed).
    void MigrateAnimalIDsIfMissing(const std::vector<AnimalData>& gameAnimalDefs);

    // The file as it stands is one we wrote or read whole, so it may become the backup.
    bool fileIsGood = false;
    // The file could not be read whole and could not be moved aside yet: keep trying before the
    // next write replaces it.
    bool keepAsideDue = false;

    bool KeepFileAside(const std::string& reason);
    bool LoadBackup();
    bool WriteRecord(const SaveData& record);
    static void MarkCloudMergeDue();

    static inline std::string filePath;
};

}  // namespace game
