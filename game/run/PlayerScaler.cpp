#include "game/run/PlayerScaler.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace game {

float PlayerScaler::CurrentSize() const { return transform()->localScale().x; }

void PlayerScaler::SetUniform(float s) { transform()->SetLocalScale(engine::Vector3(s)); }

void PlayerScaler::Start() {
    SetUniform(originalSize);
    autoGrowthRoutine = StartCoroutine(AutoGrowth());
}

engine::Routine PlayerScaler::AutoGrowth() {
    for (;;) {
        if (autoGrowthPaused) {
            co_await engine::WaitUntil{[this] { return !autoGrowthPaused; }};
            co_await engine::NextFrame{};
            continue;
        }
        const float x = CurrentSize();
        if (x < maxSize) SetUniform(std::min(x + autoGrowthRate * engine::Time::deltaTime(), maxSize));
        co_await engine::NextFrame{};
    }
}

void PlayerScaler::IncreaseScale(float amount) { StartStep(std::min(CurrentSize() + amount, maxSize)); }

void PlayerScaler::DecreaseScale(float amount) { StartStep(std::max(CurrentSize() - amount, originalSize)); }

void PlayerScaler::StartStep(float target) {
    if (scaleStepRoutine) StopCoroutine(scaleStepRoutine);
    scaleStepRoutine = StartCoroutine(Step(target, scaleDuration));
}

engine::Routine PlayerScaler::Step(float target, float duration) {
    const engine::Vector3 start = transform()->localScale();
    const engine::Vector3 end(target);
    float timer = 0.0f;
    while (timer < duration) {
        timer += engine::Time::deltaTime();
        transform()->SetLocalScale(start + (end - start) * engine::Mathf::Clamp01(timer / duration));
        co_await engine::NextFrame{};
    }
    transform()->SetLocalScale(end);
}

void PlayerScaler::ResetToOriginalScale() {
    if (scaleStepRoutine) StopCoroutine(scaleStepRoutine);
    SetUniform(originalSize);
}

}  // namespace game
