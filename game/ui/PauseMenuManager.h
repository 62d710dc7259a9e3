#pragma once
#include "engine/core/Component.h"

namespace game {

// The screen's menu state and the entry buttons that go with it: the main menu's settings button
// in MainMenu, the pause button in Gameplay, neither in None.
class PauseMenuManager : public engine::Component {
public:
    enum class PauseMenuState { None = 0, MainMenu = 1, Gameplay = 2 };

    static inline engine::Ref<PauseMenuManager> Instance;

    PauseMenuState currentState = PauseMenuState::MainMenu;
    engine::Ref<engine::GameObject> settingsButton_MainMenu;
    engine::Ref<engine::GameObject> pauseButton;
    engine::Ref<engine::GameObject> pauseMenuPanel;
    engine::Ref<engine::GameObject> resumeButton;

    void Awake() override;
    void Start() override;

    void SetStateNone();
    void SetStateGameplay();
    void SetStateMainMenu();
    void EnableSettingsButtonMenu() { Show(settingsButton_MainMenu, true); }
    void DisableSettingsButtonMenu() { Show(settingsButton_MainMenu, false); }

    void OnPauseButtonClicked_Gameplay();
    void OnResumeButtonClicked_Gameplay();

private:
    static void Show(const engine::Ref<engine::GameObject>& object, bool shown);
};

}  // namespace game
