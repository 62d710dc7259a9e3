#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/progression/SaveData.h"

namespace game {

struct AnimalData;

// Owns the process's one save record and its file "savedata.json" in the persistent data folder.
class SaveManager : public engine::Component {
public:
    static inline engine::Ref<SaveManager> Instance;
    static constexpr const char* RatingPromptSeenKeyPrefix = "rating_prompt_seen_";

    SaveData currentSaveData;

    // Fixes the file's path once per process (before the first scene); later calls keep it.
    static void InitializeFilePath();
    // Tests only: forget the path so the next scene takes the current data folder.
    static void ResetFilePathForTests();
    static const std::string& FilePath() { return filePath; }

    void Awake() override;

    void SaveGame();
    void LoadGame();
    bool AddHighscore(float score);
    bool IsHighscore(float score) const;
    void UpdateAnimalData(const std::vector<AnimalData>& animals);

    void SetFirstAnimalHatched();
    void SetFirstAnimalHatchedFalse();
    bool IsFirstAnimalHatched() const { return currentSaveData.firstAnimalHatched; }
    void IncrementTotalAnimalsHatched();
    int GetTotalAnimalsHatched() const { return currentSaveData.totalAnimalsHatched; }
    bool HasUserRatedGame() const { return currentSaveData.userRatedGame; }
    void SetUserRatedGame();
    bool HasSeenRatingPrompt(int promptValue) const;
    void MarkRatingPromptAsSeen(int promptValue);

private:
    static inline std::string filePath;
};

}  // namespace game
