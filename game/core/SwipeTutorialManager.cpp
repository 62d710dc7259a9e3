#include "game/core/SwipeTutorialManager.h"

#include "engine/core/Singleton.h"
#include "engine/input/Input.h"
#include "game/core/CustomLogger.h"
#include "game/progression/SaveManager.h"
#include "game/ui/TimeManager.h"

namespace game {

void SwipeTutorialManager::Awake() { engine::ClaimSingletonIfEmpty(Instance, this); }

void SwipeTutorialManager::ShowSwipeTutorial() {
    const bool seen = SaveManager::Instance && SaveManager::Instance->currentSaveData.settings.hasSeenSwipeTutorial;
    if (!seen) {
        ShowTutorial();
        return;
    }
    engine::Destroy(gameObject());
}

void SwipeTutorialManager::ShowTutorial() {
    if (TimeManager::Instance) TimeManager::Instance->PauseGame();
    else CustomLogger::Log("SwipeTutorialManager", "TimeManager not found; the hint does not pause.");
    if (tutorialPanel) tutorialPanel->SetActive(true);
    isTutorialActive = true;
}

void SwipeTutorialManager::Update() {
    if (!isTutorialActive) return;
    // Only a new touch counts: a finger already down when the hint opened does not dismiss it.
    if (engine::Input::touchscreenPresent() && engine::Input::primaryTouch().wasPressedThisFrame) DismissTutorial();
}

void SwipeTutorialManager::DismissTutorial() {
    isTutorialActive = false;
    if (tutorialPanel) tutorialPanel->SetActive(false);
    if (SaveManager::Instance) {
        SaveManager::Instance->currentSaveData.settings.hasSeenSwipeTutorial = true;
        SaveManager::Instance->SaveGame();
    }
    if (TimeManager::Instance) TimeManager::Instance->ResumeGame();
    // The second hint (the object in front of the rig) comes with the tutorial's own work.
    engine::Destroy(gameObject());
}

}  // namespace game
