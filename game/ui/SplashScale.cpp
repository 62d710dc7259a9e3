/*
 * Runs the intro as two chained routines. Start hides the second element and launches
 * FadeAndScale, which fades that element in and then shrinks the first. Near the end of that
 * shrink it launches ShrinkSecond, which runs alongside it and does the hand-over to the camera
 * and the menu.
 */
#include "game/ui/SplashScale.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/base/CustomLogger.h"
#include "game/presentation/CircularCameraMovement.h"
#include "game/ui/PauseMenuManager.h"

namespace game {

void SplashScale::Awake() {
    if (firstElement) firstElement->gameObject()->SetActive(true);
    if (secondElement) secondElement->gameObject()->SetActive(true);
}

void SplashScale::Start() {
    // Awake has already made the element active, so its alpha must be zero here or it would show
    // before the fade.
    if (secondElement) {
        engine::CanvasGroup* group = secondElement->GetComponent<engine::CanvasGroup>();
        if (!group) group = secondElement->gameObject()->AddComponent<engine::CanvasGroup>();
        group->alpha = 0.0f;
        secondGroup = group;
    }
    StartCoroutine(FadeAndScale());
}

engine::Routine SplashScale::FadeAndScale() {
    co_await engine::WaitForSeconds{fadeDelay};

    float elapsed = 0.0f;
    while (elapsed < fadeDuration) {
        elapsed += engine::Time::deltaTime();
        if (secondGroup) secondGroup->alpha = engine::Mathf::Clamp01(elapsed / fadeDuration);
        co_await engine::NextFrame{};
    }
    // The loop's last pass already reaches 1; this covers a fadeDuration of zero, where the loop
    // is skipped.
    if (secondGroup) secondGroup->alpha = 1.0f;

    co_await engine::WaitForSeconds{scaleDelay};

    elapsed = 0.0f;
    while (elapsed < totalDuration) {
        elapsed += engine::Time::deltaTime();
        const float s = 1.0f - engine::Mathf::Clamp01(elapsed / totalDuration);
        if (firstElement) firstElement->transform()->SetLocalScale(engine::Vector3(s));
        // With a totalDuration of 1 s, the scale reaches 0.17 at about 0.83 s, leaving about 0.17
        // s for the second shrink. The flag keeps later frames from starting it again.
        if (s <= kSecondShrinkAt && !secondStarted) {
            secondStarted = true;
            StartCoroutine(ShrinkSecond(totalDuration - elapsed));
        }
        co_await engine::NextFrame{};
    }
    if (firstElement) firstElement->transform()->SetLocalScale(engine::Vector3(0.0f));
}

// A duration of zero or less, as after one long frame, skips the loop and goes straight to the
// final scale and hand-over. The shrink is uniform, starting from the x scale alone.
engine::Routine SplashScale::ShrinkSecond(float duration) {
    const float start = secondElement ? secondElement->transform()->localScale().x : 0.0f;
    float elapsed = 0.0f;
    while (elapsed < duration) {
        elapsed += engine::Time::deltaTime();
        if (secondElement)
            secondElement->transform()->SetLocalScale(
                engine::Vector3(start * (1.0f - engine::Mathf::Clamp01(elapsed / duration))));
        co_await engine::NextFrame{};
    }
    if (secondElement) secondElement->transform()->SetLocalScale(engine::Vector3(0.0f));
    if (CircularCameraMovement::Instance) CircularCameraMovement::Instance->ForceIdleRotation();
    else CustomLogger::Log("SplashScale", "CircularCameraMovement not found; the menu camera does not idle.");
    if (PauseMenuManager::Instance) PauseMenuManager::Instance->SetStateMainMenu();
    else CustomLogger::Log("SplashScale", "PauseMenuManager not found; the menu state is not set.");
    gameObject()->SetActive(false);
}

}  // namespace game
