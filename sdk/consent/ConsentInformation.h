#pragma once
#include <optional>

#include "sdk/common/Callback.h"
#include "sdk/consent/ConsentStatus.h"
#include "sdk/consent/FormError.h"

namespace sdk {

// Request parameters of a consent-information update (nothing to set yet).
struct ConsentRequestParameters {};

// The privacy-consent service: whether consent is needed, the consent form and the
// privacy-options form. Answers come on the main thread; an answer of none is success.
class ConsentInformation {
public:
    using Completion = Callback<const std::optional<FormError>&>;

    virtual ~ConsentInformation() = default;

    // The service in use: the one set with SetCurrent, else the desktop form.
    static ConsentInformation& Current();
    static void SetCurrent(ConsentInformation* service);

    virtual void Update(const ConsentRequestParameters& parameters, Completion onUpdated) = 0;
    // The status known so far (kept from earlier runs).
    virtual ConsentStatus GetConsentStatus() = 0;
    virtual bool CanRequestAds() = 0;
    // Whether the player agreed in the last consent or privacy-options form. Ads may be requested
    // after a refusal too, so only this tells a consenting player from a declining one.
    virtual bool PersonalisedAdsAccepted() = 0;
    virtual PrivacyOptionsRequirementStatus GetPrivacyOptionsRequirementStatus() = 0;
    // Loads the consent form and shows it when consent is required; answers when the form was
    // closed or was not needed.
    virtual void LoadAndShowConsentFormIfRequired(Completion onDismissed) = 0;
    virtual void ShowPrivacyOptionsForm(Completion onDismissed) = 0;
};

}  // namespace sdk
