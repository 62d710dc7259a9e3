/*
 * Records the target's local scale once in Start, shrinks the chosen axes to zero in a coroutine,
 * and puts the recorded scale back on request.
 */
#include "game/playfield/SingleObjectScaleController.h"

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "game/base/CustomLogger.h"

namespace game {

void SingleObjectScaleController::Start() {
    if (!targetObject) {
        CustomLogger::Log("SingleObjectScaleController", "No target object assigned!");
        return;
    }
    originalScale = targetObject->transform()->localScale();
}

void SingleObjectScaleController::ScaleToZero() {
    if (targetObject) StartCoroutine(AnimateScaleToZero());
}

engine::Routine SingleObjectScaleController::AnimateScaleToZero() {
    float elapsed = 0.0f;
    engine::GameObject* target = targetObject;
    if (!target) co_return;
    const engine::Vector3 start = target->transform()->localScale();
    // An axis that is switched off keeps its current size: from (2, 2, 2) with only scaleY set,
    // the end is (2, 0, 2).
    const engine::Vector3 end(scaleX ? 0.0f : start.x, scaleY ? 0.0f : start.y, scaleZ ? 0.0f : start.z);
    while (true) {
        // Fetched again on each pass, because the target may be gone after the wait for the next
        // frame.
        target = targetObject;
        if (!target) co_return;
        if (!(elapsed < scaleDuration)) {
            target->transform()->SetLocalScale(end);
            co_return;
        }
        elapsed += engine::Time::deltaTime();
        const float t = engine::Mathf::Clamp01(elapsed / scaleDuration);
        target->transform()->SetLocalScale(start + (end - start) * t);
        co_await engine::NextFrame{};
    }
}

void SingleObjectScaleController::RestoreScale() {
    // A shrink still running would overwrite the restored scale on its next frame, so it is
    // stopped first.
    StopAllCoroutines();
    if (targetObject) targetObject->transform()->SetLocalScale(originalScale);
}

}  // namespace game
