#pragma once
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"

namespace engine {
class Button;
}
namespace sdk {
struct FormError;
}

namespace game {

// Settles the player's privacy consent before ads may be requested: the consent-information
// update, the consent form when one is required, the outcome passed to ad mediation, the mobile-ads
// start. The splash is told exactly once per request that it may go on, at the latest after
// CONSENT_UPDATE_TIMEOUT_SECONDS without an answer to the update.
class AdConsentManager : public engine::Component {
public:
    static inline engine::Ref<AdConsentManager> Instance;
    // Raised when the splash may go on (see above). Static, so the splash may subscribe first.
    static inline engine::Event<> OnConsentFlowFinished;
    static constexpr float CONSENT_UPDATE_TIMEOUT_SECONDS = 4.0f;

    engine::Ref<engine::Button> privacyButton;

    void Awake() override;
    void OnDestroy() override;

    void RequestConsent();
    void ShowPrivacyOptionsForm();

private:
    engine::Routine ConsentTimeoutRoutine();
    void OnConsentInfoUpdated(const std::optional<sdk::FormError>& error);
    void OnConsentFormDismissed(const std::optional<sdk::FormError>& error);
    void ApplyConsentToAdMediation();
    // The player's answer as ad mediation's consent and do-not-sell flags.
    void PassAnswerToAdMediation();
    void UpdatePrivacyButton();
    void StopTimeout();
    // Lets the splash go on, once per request.
    void ReportToSplash();

    bool consentProcessed = false;
    engine::RoutineHandle timeoutCoroutine;
};

}  // namespace game
