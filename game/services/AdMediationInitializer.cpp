#include "game/services/AdMediationInitializer.h"

#include "engine/core/Singleton.h"
#include "engine/platform/AppSettings.h"
#include "game/core/CustomLogger.h"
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

void AdMediationInitializer::OnDestroy() {
    sdk::AdMediation::Current().onSdkInitialized().Unsubscribe(initializedToken);
    initializedToken = 0;
}

void AdMediationInitializer::InitializeAdMediation() {
    if (isInitialized) return;
    isInitialized = true;
    sdk::AdMediation& ads = sdk::AdMediation::Current();
    initializedToken = ads.onSdkInitialized().Subscribe(
        this, [] { CustomLogger::Log(kCaller, "Ad mediation SDK initialized."); });
    ads.SetTestDeviceAdvertisingIdentifiers(
        engine::AppSettings::Current().GetStringList("ads.testDeviceAdvertisingIds"));
    const bool obtained = sdk::ConsentInformation::Current().GetConsentStatus() == sdk::ConsentStatus::Obtained;
    ads.SetHasUserConsent(obtained);
    ads.SetDoNotSell(!obtained);
    ads.Initialize();
    CustomLogger::Log(kCaller, "Ad mediation SDK initialization requested.");
}

}  // namespace game
