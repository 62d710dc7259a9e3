/*
 * Runs the consent flow as a chain of callbacks: RequestConsent starts a timer and asks for the
 * update, a successful update leads to the form step, and a form step without an error hands the
 * answer to ad mediation and may start the ads SDK. Errors, the timeout and the completed flow all
 * end in ReportToSplash, where consentProcessed lets only the first report of a request through.
 * The timer covers the update alone, so a player may take any time over the form. The privacy
 * options form stands apart from this chain and touches neither the flag nor the timer.
 */
#include "game/services/AdConsentManager.h"

#include "engine/core/Singleton.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Button.h"
#include "game/base/CustomLogger.h"
#include "game/services/AdMediationInitializer.h"
#include "game/services/LogText.h"
#include "sdk/ads/MobileAds.h"
#include "sdk/consent/ConsentInformation.h"
#include "sdk/mediation/AdMediation.h"

namespace game {

namespace {
constexpr const char* kCaller = "AdConsentManager";
}

void AdConsentManager::Awake() { engine::ClaimSingletonIfEmpty(Instance, this); }

void AdConsentManager::OnDestroy() {
    StopTimeout();
    // Cleared only by the holder: destroying another component of this type must leave the
    // registered one in place.
    if (Instance.get() == this) Instance = nullptr;
}

// May be called with no timer running; then it only clears the handle.
void AdConsentManager::StopTimeout() {
    if (timeoutCoroutine.IsRunning()) StopCoroutine(timeoutCoroutine);
    timeoutCoroutine = {};
}

void AdConsentManager::RequestConsent() {
    // Re-arms the single report for this request. The timer of an earlier request is stopped next,
    // or it could report on behalf of this one.
    consentProcessed = false;
    StopTimeout();
    const sdk::ConsentRequestParameters parameters;
    // Started before the update is requested, so that an answer arriving during the Update call
    // already finds a timer to cancel.
    timeoutCoroutine = StartCoroutine(ConsentTimeoutRoutine());
    CustomLogger::Log(kCaller, "Requesting consent information update...");
    sdk::ConsentInformation::Current().Update(
        parameters, sdk::ConsentInformation::Completion(
                        this, [this](const std::optional<sdk::FormError>& error) { OnConsentInfoUpdated(error); }));
}

engine::Routine AdConsentManager::ConsentTimeoutRoutine() {
    co_await engine::WaitForSeconds{CONSENT_UPDATE_TIMEOUT_SECONDS};
    // The timeout does not withdraw the update request; it only lets the splash go on.
    if (!consentProcessed) {
        CustomLogger::Log(kCaller, "Consent information update timed out after " +
                                       engine::NumberFormat::General(CONSENT_UPDATE_TIMEOUT_SECONDS) +
                                       "s \u2014 fallback triggered.");
        ReportToSplash();
    }
    timeoutCoroutine = {};
}

void AdConsentManager::OnConsentInfoUpdated(const std::optional<sdk::FormError>& error) {
    CustomLogger::Log(kCaller, "OnConsentInfoUpdated callback received.");
    // No longer running when the answer comes after the timeout. With an answer at 6 s the splash
    // has gone on at 4 s; the form step still follows, and its later report returns early on
    // consentProcessed.
    if (timeoutCoroutine.IsRunning()) {
        StopTimeout();
        CustomLogger::Log(kCaller, "Consent update timeout cancelled.");
    }
    // An update error ends the flow: no form is loaded and mediation is not started from here.
    if (error) {
        CustomLogger::Log(kCaller, "Consent update error: " + error->message);
        ReportToSplash();
        return;
    }
    CustomLogger::Log(kCaller, "Consent info updated successfully. Loading form if required...");
    sdk::ConsentInformation::Current().LoadAndShowConsentFormIfRequired(sdk::ConsentInformation::Completion(
        this, [this](const std::optional<sdk::FormError>& formError) { OnConsentFormDismissed(formError); }));
}

void AdConsentManager::OnConsentFormDismissed(const std::optional<sdk::FormError>& error) {
    if (error) {
        CustomLogger::Log(kCaller, "Consent form load/show error: " + error->message);
    } else {
        CustomLogger::Log(kCaller, "Consent form action completed (shown or not required).");
        // The answer reaches mediation before the Mobile Ads SDK is started.
        ApplyConsentToAdMediation();
        if (sdk::ConsentInformation::Current().CanRequestAds()) {
            CustomLogger::Log(kCaller, "Initializing the Mobile Ads SDK...");
            sdk::MobileAds::Current().Initialize(sdk::MobileAds::Completion(
                this, [](const sdk::AdsInitializationStatus&) { CustomLogger::Log(kCaller, "Mobile Ads SDK initialized."); }));
        } else {
            CustomLogger::Log(kCaller, "Ads cannot be requested based on consent status.");
        }
    }
    ReportToSplash();
}

void AdConsentManager::ApplyConsentToAdMediation() {
    const bool canRequestAds = sdk::ConsentInformation::Current().CanRequestAds();
    CustomLogger::Log(kCaller, "Applying consent to ad mediation: can request ads = " + logtext::Bool(canRequestAds));
    // InitializeAdMediation sets the same flags, but returns at once when it has already run. On
    // such a repeated call this line is what carries a changed answer across.
    PassAnswerToAdMediation();
    if (AdMediationInitializer* initializer = AdMediationInitializer::Instance.get()) {
        initializer->InitializeAdMediation();
        CustomLogger::Log(kCaller, "Ad mediation start requested.");
    } else {
        CustomLogger::Log(kCaller, "AdMediationInitializer instance not found; ad mediation not started.");
    }
}

void AdConsentManager::PassAnswerToAdMediation() {
    // Ads may be requested after a refusal too (less personal ones), so the consent flag follows
    // the player's answer, never whether ads can be requested.
    const bool agreed = sdk::ConsentInformation::Current().PersonalisedAdsAccepted();
    CustomLogger::Log(kCaller, "Ad mediation user consent set to: " + logtext::Bool(agreed));
    sdk::AdMediation& ads = sdk::AdMediation::Current();
    ads.SetHasUserConsent(agreed);
    // The two flags are always opposites: a refusal gives consent false and do-not-sell true.
    ads.SetDoNotSell(!agreed);
}

void AdConsentManager::UpdatePrivacyButton() {
    const bool required = sdk::ConsentInformation::Current().GetPrivacyOptionsRequirementStatus() ==
                          sdk::PrivacyOptionsRequirementStatus::Required;
    if (privacyButton) privacyButton->interactable = required;
    CustomLogger::Log(kCaller, "Privacy button interactable set to: " + logtext::Bool(required));
}

void AdConsentManager::ShowPrivacyOptionsForm() {
    CustomLogger::Log(kCaller, "Showing Privacy Options Form...");
    sdk::ConsentInformation::Current().ShowPrivacyOptionsForm(
        sdk::ConsentInformation::Completion(this, [this](const std::optional<sdk::FormError>& error) {
            // After an error the flags in mediation keep their earlier values.
            if (error) {
                CustomLogger::Log(kCaller, "Error showing privacy options form: " + error->message);
                return;
            }
            CustomLogger::Log(kCaller, "Privacy options form closed.");
            // The player may have changed the answer.
            PassAnswerToAdMediation();
        }));
}

void AdConsentManager::ReportToSplash() {
    if (consentProcessed) return;
    // Set before raising, so that a subscriber whose handler leads back here does not cause a
    // second report.
    consentProcessed = true;
    if (!OnConsentFlowFinished.Raise())
        CustomLogger::Log(kCaller, "SplashSequence not found; nothing waits for the consent flow.");
}

}  // namespace game
