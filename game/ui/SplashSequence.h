#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Animator;
class CanvasGroup;
}  // namespace engine

namespace game {

// The start-up splash, shown while the privacy-consent flow runs: the first background, the logo
// fading in, the second background with its animation, then the terms popup. It waits for the
// consent flow's first report, or starts at once when consent was obtained before.
class SplashSequence : public engine::Component {
public:
    static inline engine::Ref<SplashSequence> Instance;
    static constexpr float kAnimationsWait = 1.3f;
    static constexpr float kHandOverWait = 0.1f;

    engine::Ref<engine::GameObject> firstBg;
    engine::Ref<engine::GameObject> secondBg;
    engine::Ref<engine::GameObject> logo;
    float logoFadeDelay = 0.0f;
    float logoFadeDuration = 0.5f;
    float animatorsDelay = 0.2f;
    engine::Ref<engine::GameObject> inputBlocker;

    void Awake() override;
    void Start() override;

    // The consent flow has an outcome: plays the splash, once.
    void OnConsentInfoUpdated();

    bool ConsentGiven() const { return consentGiven; }
    // Whether the splash routine has been started.
    bool Started() const { return started; }

private:
    engine::Subscription consentFlow;
    void StartSplash();
    engine::Routine PlaySplashSequence();

    engine::Ref<engine::Animator> secondBgAnimator;
    engine::Ref<engine::Animator> logoAnimator;
    engine::Ref<engine::CanvasGroup> logoCanvasGroup;
    bool consentGiven = false;
    bool started = false;
};

}  // namespace game
