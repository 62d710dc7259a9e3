/*
 * Each request is counted first, then its scripted answer goes through Answer, which joins the
 * scripted delivery to the caller's callback. A success copies the preset "after" values that are
 * set into the live fields and then reports no error. A failure leaves those fields alone and
 * passes on the code and message.
 */
#include "sdk/consent/FakeConsentInformation.h"

namespace sdk {

void FakeConsentInformation::Answer(const ScriptedAnswer& answer, Completion done, std::function<void()> onSuccess) {
    // Both callbacks hold a copy of the shared alive_ flag, so they can test it even after the
    // fake is destroyed.
    answer.Deliver(
        [alive = alive_, done, onSuccess = std::move(onSuccess)] {
            if (!*alive) return;
            // The state changes before done runs, so a callback that reads the status sees the new
            // one.
            if (onSuccess) onSuccess();
            done(std::nullopt);
        },
        [alive = alive_, done](int code, const std::string& message) {
            if (*alive) done(FormError{code, message});
        });
}

void FakeConsentInformation::Update(const ConsentRequestParameters&, Completion onUpdated) {
    ++updateRequests;
    Answer(updateAnswer, std::move(onUpdated), [this] {
        if (statusAfterUpdate) status = *statusAfterUpdate;
    });
}

void FakeConsentInformation::LoadAndShowConsentFormIfRequired(Completion onDismissed) {
    ++formRequests;
    Answer(formAnswer, std::move(onDismissed), [this] {
        if (statusAfterForm) status = *statusAfterForm;
        if (canRequestAdsAfterForm) canRequestAds = *canRequestAdsAfterForm;
        if (personalisedAfterForm) personalisedAdsAccepted = *personalisedAfterForm;
    });
}

void FakeConsentInformation::ShowPrivacyOptionsForm(Completion onDismissed) {
    ++privacyFormRequests;
    Answer(privacyFormAnswer, std::move(onDismissed), [this] {
        if (personalisedAfterPrivacyForm) personalisedAdsAccepted = *personalisedAfterPrivacyForm;
    });
}

}  // namespace sdk
