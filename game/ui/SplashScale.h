#pragma once
#include "engine/core/Component.h"

namespace engine {
class CanvasGroup;
class RectTransform;
}  // namespace engine

namespace game {

// The intro overlay, on scaled time: the second element fades in, then the first shrinks away and
// the second shrinks after it, finishing together. At its end the menu camera starts its idle
// orbit, the menu state becomes MainMenu and the overlay's object goes.
class SplashScale : public engine::Component {
public:
    static constexpr float kSecondShrinkAt = 0.17f;

    engine::Ref<engine::RectTransform> firstElement;
    engine::Ref<engine::RectTransform> secondElement;
    float totalDuration = 1.0f;
    float fadeDelay = 0.3f;
    float fadeDuration = 0.5f;
    float scaleDelay = 0.2f;

    void Awake() override;
    void Start() override;

    bool SecondStarted() const { return secondStarted; }

private:
    engine::Routine FadeAndScale();
    engine::Routine ShrinkSecond(float duration);

    engine::Ref<engine::CanvasGroup> secondGroup;
    bool secondStarted = false;
};

}  // namespace game
