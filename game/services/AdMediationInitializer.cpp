#include "game/services/AdMediationInitializer.h"

#include "engine/core/Singleton.h"
#include "engine/platform/AppSettings.h"
#include "game/base/CustomLogger.h"
#include "game/base/ReleaseController.h"
#include "sdk/consent/ConsentInformation.h"
#include "sdk/mediation/AdMediation.h"

namespace game {

namespace {
constexpr const char* kCaller = "AdMediationInitializer";
}

void AdMediationInitializer::Awake() { engine::ClaimSingletonIfEmpty(Instance, this); }

void AdMediationInitializer::Start() {
    if (sdk::ConsentInformation::Current().GetConsentStatus() != sdk::ConsentStatus::Unknown) {
        InitializeAdMediation();
    } else {
        CustomLogger::Log(kCaller, "Consent status unknown; ad mediation starts once the consent flow has finished.");
    }
}

void AdMediationInitializer::InitializeAdMediation() {
    if (isInitialized) return;
    isInitialized = true;
    sdk::AdMediation& ads = sdk::AdMediation::Current();
    initialized = ads.onSdkInitialized().Subscribe(
        this, [] { CustomLogger::Log(kCaller, "Ad mediation SDK initialized."); });
    // Test devices are for testing builds only: a release serves every device as a player's.
    if (!ReleaseController::IsRelease())
        ads.SetTestDeviceAdvertisingIdentifiers(
            engine::AppSettings::Current().GetStringList("ads.testDeviceAdvertisingIds"));
    // The player's own answer, not the consent status: a player who declined has an obtained
    // status too.
    const bool agreed = sdk::ConsentInformation::Current().PersonalisedAdsAccepted();
    ads.SetHasUserConsent(agreed);
    ads.SetDoNotSell(!agreed);
    ads.Initialize();
    CustomLogger::Log(kCaller, "Ad mediation SDK initialization requested.");
}

}  // namespace game
