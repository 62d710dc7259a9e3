/*
 * Raises the alpha of a CanvasGroup from 0 to 1 over a given number of seconds, one step per frame
 * in a coroutine. Awake must have found the group, or FadeIn only logs and returns.
 */
#include "game/ui/CanvasGroupFader.h"

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/CanvasGroup.h"
#include "game/base/CustomLogger.h"

namespace game {

void CanvasGroupFader::Awake() {
    canvasGroup = GetComponent<engine::CanvasGroup>();
    if (!canvasGroup) CustomLogger::Log("CanvasGroupFader", "CanvasGroup component not found on this GameObject.");
}

void CanvasGroupFader::FadeIn(float duration) {
    if (!canvasGroup) {
        CustomLogger::Log("CanvasGroupFader", "No CanvasGroup to fade on " + gameObject()->name());
        return;
    }
    StartCoroutine(Fade(duration));
}

engine::Routine CanvasGroupFader::Fade(float duration) {
    canvasGroup->alpha = 0.0f;
    float elapsed = 0.0f;
    while (elapsed < duration) {
        elapsed += engine::Time::deltaTime();
        // The group can be destroyed between two frames, so it is tested again after each wait.
        if (!canvasGroup) co_return;
        canvasGroup->alpha = engine::Mathf::Clamp01(elapsed / duration);
        co_await engine::NextFrame{};
    }
    // Also gives full alpha for a duration of zero, where the loop is skipped.
    if (canvasGroup) canvasGroup->alpha = 1.0f;
}

}  // namespace game
