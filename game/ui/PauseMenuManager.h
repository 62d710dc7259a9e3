#pragma once
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class CanvasGroup;
}

namespace game {

class AndroidInput;

// The screen's menu state and what goes with it: the main menu's settings button in MainMenu, the
// pause button in Gameplay, neither in None; the pause panel over its dimming background; the
// settings popup, opened from the main menu or over the pause panel, and closed by its close
// button or the back key. Fades and popup scales run on unscaled time, so they play while paused.
class PauseMenuManager : public engine::Component {
public:
    enum class PauseMenuState { None = 0, MainMenu = 1, Gameplay = 2 };

    static inline engine::Ref<PauseMenuManager> Instance;

    PauseMenuManager();
    ~PauseMenuManager() override;

    PauseMenuState currentState = PauseMenuState::MainMenu;
    engine::Ref<engine::CanvasGroup> bgPauseMenu;
    engine::Ref<engine::GameObject> openedMenu;  // the settings popup
    engine::Ref<engine::GameObject> closeButton;
    engine::Ref<engine::GameObject> settingsButton_MainMenu;
    engine::Ref<engine::GameObject> versionText;
    engine::Ref<engine::GameObject> pauseButton;
    engine::Ref<engine::GameObject> pauseMenuPanel;
    engine::Ref<engine::GameObject> settingsButton_Gameplay;
    engine::Ref<engine::GameObject> resumeButton;
    float fadeDuration = 0.2f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    void SetStateNone();
    void SetStateGameplay();
    void SetStateMainMenu();
    void EnableSettingsButtonMenu() { Show(settingsButton_MainMenu, true); }
    void DisableSettingsButtonMenu() { Show(settingsButton_MainMenu, false); }

    void OnSettingsButtonClicked_MainMenu();
    void OnCloseButtonClicked();
    void OnPauseButtonClicked_Gameplay();
    void OnSettingsButtonClicked_Gameplay();
    void OnResumeButtonClicked_Gameplay();

    // Raised when the settings popup starts to close (its button or the back key), so that
    // what was open inside it closes too.
    engine::Event<> OnSettingsPopupClosed;

    bool IsSettingsOverlayActive() const { return isSettingsOverlayActive; }
    // The pause panel (from its button until resume, its fade-in included) or the settings popup
    // is open: whoever else paused the game must not resume it behind them.
    bool IsMenuOpen() const { return pausePanelOpen || (openedMenu && openedMenu->activeSelf()); }
    AndroidInput* input() const { return inputActions.get(); }

private:
    static void Show(const engine::Ref<engine::GameObject>& object, bool shown);
    void HandleBackButton();
    void OpenSettingsPopup();
    void CloseSettingsPopup();
    void FadeBackground(float end, bool hideAfter, std::function<void()> onComplete = {});

    std::unique_ptr<AndroidInput> inputActions;
    bool isSettingsOverlayActive = false;
    bool pausePanelOpen = false;
};

}  // namespace game
