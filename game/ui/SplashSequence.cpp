/*
 * Holds the start-up screen until the consent step is settled, then plays one timed routine. Awake
 * subscribes to the consent flow and sets the opening visuals; Start then either plays at once or
 * requests consent and leaves the start to the subscription. Both ways meet in StartSplash. The
 * routine ends by lifting the input blocker and asking GDPRUIManager to check for its popup.
 */
#include "game/ui/SplashSequence.h"

#include "engine/anim/Animator.h"
#include "engine/core/Singleton.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/CanvasGroup.h"
#include "game/base/CustomLogger.h"
#include "game/services/AdConsentManager.h"
#include "game/ui/GDPRUIManager.h"
#include "sdk/consent/ConsentInformation.h"

namespace game {

namespace {
constexpr const char* kCaller = "SplashSequence";

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}
}  // namespace

// The subscription is made here, before Start requests consent, so a report that comes back at
// once is not missed.
void SplashSequence::Awake() {
    // A second copy still sets up its own objects before its object goes.
    if (engine::ClaimSingletonIfEmpty(Instance, this))
        consentFlow = AdConsentManager::OnConsentFlowFinished.Subscribe([self = engine::Ref<SplashSequence>(this)] {
            if (self) self->OnConsentInfoUpdated();
        });
    Show(firstBg, true);
    Show(secondBg, false);
    if (logo) {
        Show(logo, true);
        engine::CanvasGroup* group = logo->GetComponent<engine::CanvasGroup>();
        if (!group) group = logo->AddComponent<engine::CanvasGroup>();
        // The logo is active but invisible until the routine fades it in.
        group->alpha = 0.0f;
        logoCanvasGroup = group;
    }
}

void SplashSequence::Start() {
    Show(inputBlocker, true);
    if (secondBg) secondBgAnimator = secondBg->GetComponent<engine::Animator>();
    if (logo) logoAnimator = logo->GetComponent<engine::Animator>();
    // Both animators are held back so that showing the second background does not start its
    // animation; the routine enables them together after animatorsDelay.
    if (secondBgAnimator) secondBgAnimator->SetEnabled(false);
    if (logoAnimator) logoAnimator->SetEnabled(false);

    if (sdk::ConsentInformation::Current().GetConsentStatus() == sdk::ConsentStatus::Obtained) {
        StartSplash();
        return;
    }
    if (AdConsentManager* consent = AdConsentManager::Instance.get()) {
        consent->RequestConsent();
    } else {
        // Nobody would ever report: without the consent flow the splash would hold the game
        // behind its input blocker for good.
        CustomLogger::Log(kCaller, "AdConsentManager not found; the splash plays without the consent step.");
        StartSplash();
    }
}

void SplashSequence::OnConsentInfoUpdated() {
    CustomLogger::Log(kCaller, "[Consent] OnConsentInfoUpdated() called");
    // Later reports are ignored. The flag says only that a report arrived: the event passes no
    // outcome, so a refusal would set it too.
    if (consentGiven) return;
    consentGiven = true;
    CustomLogger::Log(kCaller, "[Consent] Starting Splash Sequence Routine");
    StartSplash();
}

void SplashSequence::StartSplash() {
    started = true;
    StartCoroutine(PlaySplashSequence());
}

engine::Routine SplashSequence::PlaySplashSequence() {
    if (logoFadeDelay > 0.0f) co_await engine::WaitForSeconds{logoFadeDelay};

    float elapsed = 0.0f;
    while (elapsed < logoFadeDuration) {
        elapsed += engine::Time::unscaledDeltaTime();
        if (logoCanvasGroup) logoCanvasGroup->alpha = engine::Mathf::Clamp01(elapsed / logoFadeDuration);
        co_await engine::NextFrame{};
    }
    // Needed when logoFadeDuration is zero, since the loop that raises the alpha then never runs.
    if (logoCanvasGroup) logoCanvasGroup->alpha = 1.0f;

    Show(firstBg, false);
    Show(secondBg, true);

    if (animatorsDelay > 0.0f) co_await engine::WaitForSeconds{animatorsDelay};
    if (secondBgAnimator) secondBgAnimator->SetEnabled(true);
    if (logoAnimator) logoAnimator->SetEnabled(true);

    // With the default delays the popup check comes about 2.1 s after the routine starts: 0.5
    // fade, 0.2 before the animators, 1.3 here and 0.1 after the blocker is lifted.
    co_await engine::WaitForSeconds{kAnimationsWait};
    Show(secondBg, false);
    Show(logo, false);
    Show(inputBlocker, false);

    co_await engine::WaitForSeconds{kHandOverWait};
    if (GDPRUIManager* terms = GDPRUIManager::Instance.get()) terms->CheckAndShowGDPRPopup();
    else CustomLogger::Log(kCaller, "GDPRUIManager not found; no terms popup after the splash.");
}

}  // namespace game
