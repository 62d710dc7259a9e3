#pragma once
#include <functional>
#include <memory>
#include <optional>

#include "sdk/common/ScriptedAnswer.h"
#include "sdk/consent/ConsentInformation.h"

namespace sdk {

// Consent for tests: the status and every answer are scripted, every request is counted.
class FakeConsentInformation : public ConsentInformation {
public:
    ~FakeConsentInformation() override { *alive_ = false; }

    ConsentStatus status = ConsentStatus::Unknown;
    bool canRequestAds = false;
    PrivacyOptionsRequirementStatus privacyOptionsStatus = PrivacyOptionsRequirementStatus::NotRequired;
    ScriptedAnswer updateAnswer;
    // Status after a successful update, when set.
    std::optional<ConsentStatus> statusAfterUpdate;
    ScriptedAnswer formAnswer;
    // Status and ads permission after a successful form step, when set.
    std::optional<ConsentStatus> statusAfterForm;
    std::optional<bool> canRequestAdsAfterForm;
    ScriptedAnswer privacyFormAnswer;
    // The player's answer, and what a successful consent form or privacy-options form makes it.
    bool personalisedAdsAccepted = false;
    std::optional<bool> personalisedAfterForm;
    std::optional<bool> personalisedAfterPrivacyForm;

    int updateRequests = 0;
    int formRequests = 0;
    int privacyFormRequests = 0;
    int statusReads = 0;

    void Update(const ConsentRequestParameters& parameters, Completion onUpdated) override;
    ConsentStatus GetConsentStatus() override {
        ++statusReads;
        return status;
    }
    bool CanRequestAds() override { return canRequestAds; }
    bool PersonalisedAdsAccepted() override { return personalisedAdsAccepted; }
    PrivacyOptionsRequirementStatus GetPrivacyOptionsRequirementStatus() override { return privacyOptionsStatus; }
    void LoadAndShowConsentFormIfRequired(Completion onDismissed) override;
    void ShowPrivacyOptionsForm(Completion onDismissed) override;

private:
    void Answer(const ScriptedAnswer& answer, Completion done, std::function<void()> onSuccess);
    // Answers still on their way are dropped once the fake is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace sdk
