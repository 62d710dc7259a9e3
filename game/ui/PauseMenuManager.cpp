/*
 * Shows and hides the menu objects of a screen as its state changes, and pauses or resumes time
 * alongside. Start lays the objects out for currentState, and the SetState methods switch it
 * later. The button handlers swap buttons at once, while the popup scales and background fades run
 * on as coroutines of this component. The back key ends in the same close handler as the close
 * button, and that handler chooses what to do from currentState.
 */
#include "game/ui/PauseMenuManager.h"

#include <stdexcept>

#include "engine/core/Singleton.h"
#include "engine/ui/CanvasGroup.h"
#include "game/base/CustomLogger.h"
#include "game/ui/AndroidInput.h"
#include "game/ui/GDPRUIManager.h"
#include "game/ui/PopupAnimation.h"
#include "game/base/TimeManager.h"

namespace game {

namespace {
constexpr const char* kCaller = "PauseMenuManager";

}  // namespace

PauseMenuManager::PauseMenuManager() = default;
PauseMenuManager::~PauseMenuManager() = default;

// An unset reference is skipped, so a scene that lacks some of these objects can still use every
// handler.
void PauseMenuManager::Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

void PauseMenuManager::Awake() {
    // An instance that fails the claim leaves without an input object, as does one whose
    // AndroidInput throws below; OnEnable and OnDisable test inputActions for that reason.
    if (!engine::ClaimSingleton(Instance, this)) return;
    try {
        inputActions = std::make_unique<AndroidInput>();
    } catch (const std::exception& e) {
        CustomLogger::Log(kCaller, std::string("The back key is not available: ") + e.what());
    }
}

void PauseMenuManager::OnEnable() {
    if (!inputActions) return;
    // The listener tests a Ref instead of using a bare this, so a back press that arrives after
    // this component is destroyed does nothing.
    engine::Ref<PauseMenuManager> self(this);
    inputActions->ListenForBack([self] { if (self) self->HandleBackButton(); });
}

void PauseMenuManager::OnDisable() {
    if (inputActions) inputActions->StopListening();
}

void PauseMenuManager::Start() {
    // FadeBackground starts from the current alpha, so the background has to be at 0 here for its
    // first fade to rise from fully transparent.
    if (bgPauseMenu) {
        bgPauseMenu->alpha = 0.0f;
        bgPauseMenu->gameObject()->SetActive(false);
    }
    switch (currentState) {
        case PauseMenuState::None:
            Show(settingsButton_MainMenu, false);
            Show(pauseButton, false);
            break;
        case PauseMenuState::Gameplay:
            Show(pauseButton, true);
            Show(pauseMenuPanel, false);
            Show(openedMenu, false);
            Show(closeButton, false);
            break;
        case PauseMenuState::MainMenu:
            Show(settingsButton_MainMenu, true);
            Show(openedMenu, false);
            Show(closeButton, false);
            break;
    }
}

// The three state setters touch only the state and its two buttons; an open popup, the pause panel
// and the pause itself stay as they are.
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

void PauseMenuManager::OpenSettingsPopup() {
    if (!openedMenu) return;
    PopupAnimation::PlaySound(UISoundType::PopupOpen);
    StartCoroutine(PopupAnimation::ScaleIn(openedMenu, fadeDuration));
}

void PauseMenuManager::CloseSettingsPopup() {
    PopupAnimation::PlaySound(UISoundType::PopupClose);
    // The popup stays active until the scale-out ends, so activeSelf and IsMenuOpen still report
    // it as open for about fadeDuration after this call, although the close event has already been
    // raised.
    StartCoroutine(PopupAnimation::ScaleOut(openedMenu, fadeDuration));
    OnSettingsPopupClosed.Raise();
}

void PauseMenuManager::FadeBackground(float end, bool hideAfter, std::function<void()> onComplete) {
    if (!bgPauseMenu) return;
    // Taking the alpha of the moment avoids a jump on the first step: a background at 0.4 that
    // fades to 0 passes 0.2 halfway through fadeDuration.
    const float start = bgPauseMenu->alpha;
    if (hideAfter)
        StartCoroutine(PopupAnimation::FadeAndHide(bgPauseMenu, start, end, fadeDuration, std::move(onComplete)));
    else
        StartCoroutine(PopupAnimation::AlphaFade(bgPauseMenu, start, end, fadeDuration, std::move(onComplete)));
}

void PauseMenuManager::OnSettingsButtonClicked_MainMenu() {
    OpenSettingsPopup();
    Show(settingsButton_MainMenu, false);
    Show(closeButton, true);
    Show(versionText, true);
    if (bgPauseMenu) {
        // The fade changes only the alpha, so an object deactivated by Start or by an earlier
        // fade-and-hide must be activated first.
        bgPauseMenu->gameObject()->SetActive(true);
        FadeBackground(1.0f, false);
    }
    TimeManager::SetPaused(true, kCaller);
}

void PauseMenuManager::OnCloseButtonClicked() {
    switch (currentState) {
        case PauseMenuState::Gameplay:
            // Back to the pause panel: time stays paused until its resume button.
            if (openedMenu && openedMenu->activeSelf()) {
                CloseSettingsPopup();
                Show(settingsButton_Gameplay, true);
                Show(resumeButton, true);
                Show(closeButton, false);
                Show(versionText, false);
                isSettingsOverlayActive = false;
            }
            break;
        case PauseMenuState::MainMenu:
            if (openedMenu && openedMenu->activeSelf()) {
                CloseSettingsPopup();
                Show(settingsButton_MainMenu, true);
                FadeBackground(0.0f, true);
                Show(closeButton, false);
                Show(versionText, false);
            }
            // This runs whether or not the popup was showing, unlike the Gameplay case, which
            // leaves time paused.
            TimeManager::SetPaused(false, kCaller);
            break;
        case PauseMenuState::None:
            break;
    }
}

void PauseMenuManager::OnPauseButtonClicked_Gameplay() {
    // Set before the fade, because the panel itself stays inactive until the fade ends and could
    // not tell IsMenuOpen that the menu is opening.
    pausePanelOpen = true;
    if (bgPauseMenu) {
        bgPauseMenu->gameObject()->SetActive(true);
        engine::Ref<PauseMenuManager> self(this);
        // The panel and its buttons come only once the background has faded in.
        FadeBackground(1.0f, false, [self] {
            if (!self) return;
            Show(self->pauseMenuPanel, true);
            Show(self->settingsButton_Gameplay, true);
            Show(self->resumeButton, true);
            Show(self->pauseButton, false);
        });
    }
    TimeManager::SetPaused(true, kCaller);
}

// Pausing is not repeated here: the popup opens over the pause panel, which stays active while its
// two buttons give way to the close button.
void PauseMenuManager::OnSettingsButtonClicked_Gameplay() {
    OpenSettingsPopup();
    Show(settingsButton_Gameplay, false);
    Show(resumeButton, false);
    Show(closeButton, true);
    Show(versionText, true);
    isSettingsOverlayActive = true;
}

void PauseMenuManager::OnResumeButtonClicked_Gameplay() {
    pausePanelOpen = false;
    // The panel disappears at once and time resumes in this same call, while the background goes
    // on fading for fadeDuration.
    Show(pauseMenuPanel, false);
    Show(pauseButton, true);
    Show(resumeButton, false);
    Show(settingsButton_Gameplay, false);
    if (bgPauseMenu) FadeBackground(0.0f, true);
    else CustomLogger::Log(kCaller, "The pause background is not set on " + gameObject()->name() + ".");
    TimeManager::SetPaused(false, kCaller);
}

void PauseMenuManager::HandleBackButton() {
    // With the settings popup inactive the press is ignored, so the back key neither opens the
    // pause panel nor resumes from it.
    if (!openedMenu || !openedMenu->activeSelf()) return;
    const GDPRUIManager* terms = GDPRUIManager::Instance.get();
    // While the confirm popup is showing, a back press must not close the settings popup.
    if (terms && terms->confirmPopup && terms->confirmPopup->activeSelf()) return;
    OnCloseButtonClicked();
}

}  // namespace game
