#include "game/ui/PauseMenuManager.h"

#include "engine/core/Singleton.h"
#include "game/core/CustomLogger.h"
#include "game/ui/TimeManager.h"

namespace game {

void PauseMenuManager::Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

void PauseMenuManager::Awake() { engine::ClaimSingleton(Instance, this); }

void PauseMenuManager::Start() {
    switch (currentState) {
        case PauseMenuState::None:
            Show(settingsButton_MainMenu, false);
            Show(pauseButton, false);
            break;
        case PauseMenuState::Gameplay:
            Show(pauseButton, true);
            Show(pauseMenuPanel, false);
            break;
        case PauseMenuState::MainMenu:
            Show(settingsButton_MainMenu, true);
            break;
    }
}

void PauseMenuManager::SetStateNone() {
    currentState = PauseMenuState::None;
    Show(settingsButton_MainMenu, false);
    Show(pauseButton, false);
}

void PauseMenuManager::SetStateGameplay() {
    currentState = PauseMenuState::Gameplay;
    Show(pauseButton, true);
    Show(settingsButton_MainMenu, false);
}

void PauseMenuManager::SetStateMainMenu() {
    currentState = PauseMenuState::MainMenu;
    Show(settingsButton_MainMenu, true);
    Show(pauseButton, false);
}

void PauseMenuManager::OnPauseButtonClicked_Gameplay() {
    Show(pauseMenuPanel, true);
    Show(resumeButton, true);
    Show(pauseButton, false);
    if (TimeManager::Instance) TimeManager::Instance->PauseGame();
    else CustomLogger::Log("PauseMenuManager", "TimeManager not found; the game cannot pause.");
}

void PauseMenuManager::OnResumeButtonClicked_Gameplay() {
    Show(pauseMenuPanel, false);
    Show(pauseButton, true);
    Show(resumeButton, false);
    if (TimeManager::Instance) TimeManager::Instance->ResumeGame();
    else CustomLogger::Log("PauseMenuManager", "TimeManager not found; the game cannot resume.");
}

}  // namespace game
