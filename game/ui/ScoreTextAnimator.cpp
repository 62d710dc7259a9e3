/*
 * Restarts a scale routine on each Animate call, working from the scale captured in Awake so that
 * interrupted pops do not add up.
 */
#include "game/ui/ScoreTextAnimator.h"

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace game {

void ScoreTextAnimator::Awake() { originalScale = transform()->localScale(); }

void ScoreTextAnimator::Animate() {
    if (animationCoroutine) StopCoroutine(animationCoroutine);
    animationCoroutine = StartCoroutine(Pop());
}

engine::Routine ScoreTextAnimator::Pop() {
    float time = 0.0f;
    while (time < animationDuration) {
        // Halfway through, u is 0.5 and e is 0.75, so a popScale of 1.2 gives 1.15 times the
        // resting scale.
        const float u = 1.0f - time / animationDuration;
        const float e = engine::Mathf::Clamp01(1.0f - u * u);
        transform()->SetLocalScale(originalScale * (1.0f + (popScale - 1.0f) * e));
        time += engine::Time::unscaledDeltaTime();
        co_await engine::NextFrame{};
    }
    transform()->SetLocalScale(originalScale);
}

}  // namespace game
