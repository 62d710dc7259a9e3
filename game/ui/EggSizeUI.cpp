/*
 * Moves a slider and an icon toward the egg's current size. Start sets the slider's range and
 * marks the gauge ready; from then on each Update replaces the running transition with one that
 * begins at the values shown now, so the gauge trails a growing egg.
 */
#include "game/ui/EggSizeUI.h"

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/base/CustomLogger.h"

namespace game {

float EggSizeUI::IconScaleFor(float size) const {
    const float lo = playerScaler ? playerScaler->OriginalSize() : 1.0f;
    const float hi = playerScaler ? playerScaler->MaxSize() : 1.0f;
    // A gauge without a range is full once the egg reaches it.
    const float fraction = hi > lo ? engine::Mathf::Clamp01((size - lo) / (hi - lo)) : (size >= hi ? 1.0f : 0.0f);
    // With sizes from 1 to 3 and a multiplier of 1.2, size 2 gives a fraction of 0.5 and a scale
    // of 1.1.
    return 1.0f + (iconScaleMultiplier - 1.0f) * fraction;
}

void EggSizeUI::Start() {
    if (!eggSizeSlider || !eggIcon || !playerScaler) {
        CustomLogger::Log("EggSizeUI", "EggSizeUI is missing references! Assign in the inspector.");
        return;
    }
    const float size = playerScaler->OriginalSize();
    eggSizeSlider->SetMinValue(size);
    eggSizeSlider->SetMaxValue(playerScaler->MaxSize());
    eggSizeSlider->SetValue(size);
    eggIcon->transform()->SetLocalScale(engine::Vector3(IconScaleFor(size)));
    // Update waits for this flag, so no transition starts when a reference was missing at Start.
    ready = true;
}

void EggSizeUI::Update() {
    if (!playerScaler || !ready) return;
    StartSmoothUIUpdate(playerScaler->CurrentSize());
}

void EggSizeUI::StartSmoothUIUpdate(float target) {
    // Two live transitions would both write the slider and the icon in the same frame.
    if (smoothTransitionCoroutine) StopCoroutine(smoothTransitionCoroutine);
    smoothTransitionCoroutine = StartCoroutine(SmoothUITransition(target));
}

engine::Routine EggSizeUI::SmoothUITransition(float target) {
    const float startValue = eggSizeSlider->value();
    const float startIcon = eggIcon->transform()->localScale().x;
    const float targetIcon = IconScaleFor(target);
    float timer = 0.0f;
    while (timer < transitionDuration) {
        timer += engine::Time::deltaTime();
        // A frame of 0.02 s in a duration of 0.5 s gives t = 0.04, so the first step closes 4% of
        // the gap.
        const float t = transitionDuration > 0.0f ? engine::Mathf::Clamp01(timer / transitionDuration) : 1.0f;
        eggSizeSlider->SetValue(startValue + t * (target - startValue));
        eggIcon->transform()->SetLocalScale(engine::Vector3(startIcon + t * (targetIcon - startIcon)));
        co_await engine::NextFrame{};
    }
    // Lands exactly on the target, also when a duration of zero skips the loop.
    eggSizeSlider->SetValue(target);
    eggIcon->transform()->SetLocalScale(engine::Vector3(targetIcon));
}

}  // namespace game
