/*
 * Opens and closes a popup panel over a dimming background, either through coroutines or at once.
 * The four open and close methods share one routine handle and stop it first, so an opening and a
 * closing do not run against each other. The opening routine pauses the game before it animates,
 * and the closing one resumes it only after both of its animations are over.
 */
#include "game/ui/AnimalMenuManager.h"

#include "engine/core/Singleton.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/base/CustomLogger.h"
#include "game/ui/RunControls.h"
#include "game/ui/PauseMenuManager.h"
#include "game/ui/PopupAnimation.h"
#include "game/base/TimeManager.h"

namespace game {

namespace {
constexpr const char* kCaller = "AnimalMenuManager";
}

void AnimalMenuManager::Awake() { engine::ClaimSingletonIfEmpty(Instance, this); }

void AnimalMenuManager::Start() {
    if (closeButton) closeButton->onClick.AddListener([this] { CloseMenu(); });
    // The scene may hold the panel visible; this and the zero alpha below set the closed state in
    // either case.
    if (menuPanel) menuPanel->SetActive(false);
    if (fadeInTarget) {
        fadeInTarget->alpha = 0.0f;
        SetBackgroundLive(false);
    }
}

void AnimalMenuManager::SetBackgroundLive(bool live) {
    if (!fadeInTarget) return;
    fadeInTarget->interactable = live;
    // Switched together with interactable: an invisible group that still blocked raycasts would
    // catch the taps meant for what lies beneath it.
    fadeInTarget->blocksRaycasts = live;
}

void AnimalMenuManager::OpenMenu() {
    StopCoroutine(fadeCoroutine);
    if (!menuPanel) {
        CustomLogger::Log(kCaller, "No menu panel to open on " + gameObject()->name());
        return;
    }
    fadeCoroutine = StartCoroutine(OpenRoutine());
}

void AnimalMenuManager::CloseMenu() {
    // Interrupting an opening leaves its pause in force until the closing routine resumes the game
    // at its end.
    StopCoroutine(fadeCoroutine);
    if (!menuPanel) {
        CustomLogger::Log(kCaller, "No menu panel to close on " + gameObject()->name());
        return;
    }
    fadeCoroutine = StartCoroutine(CloseRoutine());
}

void AnimalMenuManager::OpenMenuInstant() {
    StopCoroutine(fadeCoroutine);
    if (menuPanel) menuPanel->SetActive(true);
    if (fadeInTarget) {
        fadeInTarget->alpha = 1.0f;
        SetBackgroundLive(true);
    }
}

void AnimalMenuManager::CloseMenuInstant() {
    StopCoroutine(fadeCoroutine);
    if (menuPanel) menuPanel->SetActive(false);
    if (fadeInTarget) {
        fadeInTarget->alpha = 0.0f;
        SetBackgroundLive(false);
    }
}

// The background's fade shows its object first when fading in and hides it when faded out; it
// runs whatever state the background was in.
engine::Routine AnimalMenuManager::BackgroundFade(float from, float to) {
    if (!fadeInTarget) co_return;
    // The exact comparisons work because the callers pass the literals 0 and 1; a fade to a value
    // in between would leave the object's active state alone.
    if (to == 1.0f) fadeInTarget->gameObject()->SetActive(true);
    fadeInTarget->alpha = from;
    co_await PopupAnimation::AlphaFade(fadeInTarget, from, to, kDuration);
    // The reference is tested again because the object can be destroyed during the wait.
    if (fadeInTarget && to == 0.0f) fadeInTarget->gameObject()->SetActive(false);
}

engine::Routine AnimalMenuManager::OpenRoutine() {
    PopupAnimation::PlaySound(UISoundType::PopupOpen);
    if (RunControls::Instance) RunControls::Instance->DisableGameStartButton();
    if (PauseMenuManager::Instance) PauseMenuManager::Instance->DisableSettingsButtonMenu();
    if (TimeManager::Instance) TimeManager::Instance->PauseGame();

    menuPanel->SetActive(true);
    // Scaled to zero before the background fade, so the active panel does not show at full size
    // during those first 0.2 s.
    menuPanel->transform()->SetLocalScale(engine::Vector3(0.0f));
    if (fadeInTarget) {
        fadeInTarget->alpha = 0.0f;
        co_await BackgroundFade(0.0f, 1.0f);
    }
    co_await PopupAnimation::ScaleIn(menuPanel, kDuration);
    // Input is let through last, after 0.2 s of fading and 0.2 s of growing.
    SetBackgroundLive(true);
}

engine::Routine AnimalMenuManager::CloseRoutine() {
    PopupAnimation::PlaySound(UISoundType::PopupClose);
    // Input goes off before the first wait, so the group takes no clicks while the popup closes.
    SetBackgroundLive(false);
    co_await PopupAnimation::ScaleOut(menuPanel, kDuration);
    if (menuPanel) {
        menuPanel->transform()->SetLocalScale(engine::Vector3(0.0f));
        menuPanel->SetActive(false);
    }
    if (fadeInTarget) co_await BackgroundFade(1.0f, 0.0f);

    // Reached only when the closing runs to its end. A call that stops this routine earlier also
    // cancels the resume and the return of the buttons.
    if (TimeManager::Instance) TimeManager::Instance->ResumeGame();
    if (PauseMenuManager::Instance) PauseMenuManager::Instance->EnableSettingsButtonMenu();
    if (RunControls::Instance) RunControls::Instance->EnableGameStartButton();
}

}  // namespace game
