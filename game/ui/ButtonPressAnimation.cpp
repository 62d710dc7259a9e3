/*
 * Slides a button's top part between two heights in answer to pointer events. Press and return
 * share one coroutine handle, so each new event stops the movement in progress and the next one
 * starts from wherever the part is. Awake must have set both end positions before the other
 * methods run.
 */
#include "game/ui/ButtonPressAnimation.h"

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"
#include "game/base/CustomLogger.h"

namespace game {

void ButtonPressAnimation::Awake() {
    if (!buttonTopPart) {
        engine::Transform* child = transform()->Find("ButtonTopPart");
        if (child) buttonTopPart = child->gameObject()->GetComponent<engine::RectTransform>();
        if (!buttonTopPart) CustomLogger::Log("ButtonPressAnimation", "ButtonTopPart child not found!");
    }
    if (!buttonTopPart) return;
    // Only x is taken from the scene; the authored height is replaced by the constants.
    const float x = buttonTopPart->anchoredPosition().x;
    originalPosition = engine::Vector2(x, kRestingY);
    pressedPosition = engine::Vector2(x, kPressedY);
    buttonTopPart->SetAnchoredPosition(originalPosition);
}

void ButtonPressAnimation::OnEnable() {
    // Deactivation can cut a movement short and leave the part sunk, so each activation puts it
    // back at rest.
    if (buttonTopPart) buttonTopPart->SetAnchoredPosition(originalPosition);
}

void ButtonPressAnimation::OnPointerDown(engine::PointerEventData&) {
    StopCoroutine(currentCoroutine);
    currentCoroutine = StartCoroutine(MoveTo(pressedPosition, moveDuration));
}

void ButtonPressAnimation::OnPointerUp(engine::PointerEventData&) { StartReturn(); }

// Covers a pointer that slides off the button. An exit that follows a release starts the pause and
// the return anew.
void ButtonPressAnimation::OnPointerExit(engine::PointerEventData&) { StartReturn(); }

void ButtonPressAnimation::StartReturn() {
    StopCoroutine(currentCoroutine);
    currentCoroutine = StartCoroutine(PauseThenReturn());
}

engine::Routine ButtonPressAnimation::PauseThenReturn() {
    co_await engine::WaitForSecondsRealtime{pressedPause};
    co_await MoveTo(originalPosition, moveDuration);
}

engine::Routine ButtonPressAnimation::MoveTo(engine::Vector2 target, float duration) {
    if (!buttonTopPart) co_return;
    const engine::Vector2 start = buttonTopPart->anchoredPosition();
    float elapsed = 0.0f;
    // Halfway through a press, at 0.05 s of 0.1 s, the part is at 15.45 between 24.5 and 6.4. A
    // duration of zero skips the loop and its division, and the last line sets the target
    // directly.
    while (elapsed < duration) {
        elapsed += engine::Time::unscaledDeltaTime();
        if (buttonTopPart)
            buttonTopPart->SetAnchoredPosition(start + (target - start) * engine::Mathf::Clamp01(elapsed / duration));
        co_await engine::NextFrame{};
    }
    if (buttonTopPart) buttonTopPart->SetAnchoredPosition(target);
}

}  // namespace game
