/*
 * Drives the consent flow: update the status, show the form if an answer is required, and later
 * let the user change the choice. The desktop version gets its choices from a presenter shared by
 * the whole class and keeps the answer in a file, which a second object or a damaged file then
 * puts to the test. The fake follows scripted answers, so late, failed and missing replies can be
 * checked too. Replies arrive through callbacks that carry an optional error, where no error means
 * success.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>

#include "SdkFixture.h"
#include "sdk/consent/DesktopConsentInformation.h"
#include "sdk/consent/FakeConsentInformation.h"

namespace {

using sdk::ConsentStatus;
using Desktop = sdk::DesktopConsentInformation;

class ConsentTest : public SdkFixture {
protected:
    // The presenter is static and the one set below captures local variables of its test by
    // reference. Left in place, it would be called by a later test after those variables are gone.
    void TearDown() override {
        Desktop::SetFormPresenter(nullptr);
        SdkFixture::TearDown();
    }
    // Runs one consent step and returns its answer (none = success).
    template <class Step>
    std::optional<sdk::FormError> Answer(Step step) {
        // Both locals are written by the callback, so this helper suits only steps that answer
        // within its two frames. For a step that may never answer, use a callback of the test's
        // own.
        bool answered = false;
        std::optional<sdk::FormError> error;
        step([&](const std::optional<sdk::FormError>& e) {
            answered = true;
            error = e;
        });
        Frames(2);
        // Needed because an empty error means success but is also what remains when no answer
        // came.
        EXPECT_TRUE(answered);
        return error;
    }
};

TEST_F(ConsentTest, DesktopAsksOnceAndKeepsTheAnswer) {
    Desktop consent;
    EXPECT_EQ(consent.GetConsentStatus(), ConsentStatus::Unknown);
    EXPECT_EQ(consent.GetPrivacyOptionsRequirementStatus(), sdk::PrivacyOptionsRequirementStatus::Unknown);
    EXPECT_FALSE(Answer([&](auto cb) { consent.Update({}, cb); }));
    EXPECT_EQ(consent.GetConsentStatus(), ConsentStatus::Required);
    // Required means that the question is still open, so ads may not be requested yet.
    EXPECT_FALSE(consent.CanRequestAds());

    // No interface to draw the form yet: the form step fails and nothing changes.
    auto error = Answer([&](auto cb) { consent.LoadAndShowConsentFormIfRequired(cb); });
    // Stops the test here if there is no error, since the next line looks inside it.
    ASSERT_TRUE(error);
    EXPECT_EQ(error->errorCode, Desktop::kNoFormError);
    EXPECT_EQ(consent.GetConsentStatus(), ConsentStatus::Required);

    // Dismissing leaves the question open; declining settles it.
    std::vector<Desktop::FormKind> shown;
    // The presenter reads this variable by reference, so changing it sets the next choice without
    // installing a new presenter.
    Desktop::Choice next = Desktop::Choice::Dismiss;
    Desktop::SetFormPresenter([&](Desktop::FormKind kind, std::function<void(Desktop::Choice)> done) {
        shown.push_back(kind);
        done(next);
    });
    // A dismissed form completes without an error. Callers must therefore look at the status, not
    // at the error, to learn whether the question was settled.
    EXPECT_FALSE(Answer([&](auto cb) { consent.LoadAndShowConsentFormIfRequired(cb); }));
    EXPECT_EQ(consent.GetConsentStatus(), ConsentStatus::Required);
    next = Desktop::Choice::Decline;
    EXPECT_FALSE(Answer([&](auto cb) { consent.LoadAndShowConsentFormIfRequired(cb); }));
    EXPECT_EQ(consent.GetConsentStatus(), ConsentStatus::Obtained);
    // Declining also counts as an obtained answer: ads may be requested, but not personalised
    // ones.
    EXPECT_TRUE(consent.CanRequestAds());
    EXPECT_FALSE(consent.PersonalisedAdsAccepted());
    EXPECT_EQ(consent.GetPrivacyOptionsRequirementStatus(), sdk::PrivacyOptionsRequirementStatus::Required);

    // Settled: the form is not shown again; the privacy options can change the choice.
    EXPECT_FALSE(Answer([&](auto cb) { consent.LoadAndShowConsentFormIfRequired(cb); }));
    next = Desktop::Choice::Accept;
    EXPECT_FALSE(Answer([&](auto cb) { consent.ShowPrivacyOptionsForm(cb); }));
    // Three forms for four calls since the presenter was set: dismissed, declined, and the privacy
    // options. The call made after the answer was settled added none.
    EXPECT_EQ(shown, (std::vector<Desktop::FormKind>{Desktop::FormKind::Consent, Desktop::FormKind::Consent,
                                                     Desktop::FormKind::PrivacyOptions}));

    // A later run finds the answer in the data folder.
    Desktop nextRun;
    // The first object still exists here, so the choice must have been saved when it was made and
    // not on destruction.
    EXPECT_EQ(nextRun.GetConsentStatus(), ConsentStatus::Obtained);
    EXPECT_TRUE(nextRun.PersonalisedAdsAccepted());
    // The status is stored as the number 3 for Obtained. Renumbering the enum would change the
    // meaning of files already written.
    EXPECT_EQ(nlohmann::json::parse(ReadFile(Desktop::kFileName))["status"], 3);
}

// A kept answer that cannot be read counts as never asked: the flow asks again rather than fail.
TEST_F(ConsentTest, DesktopReadsABrokenOrWrongTypedFileAsNeverAsked) {
    struct Case {
        const char* text;
        ConsentStatus status;
        bool personalised;
    };
    // The status is read strictly: text, a fraction, a number out of range, null, a list or a
    // cut-off file all give Unknown. A wrongly typed "personalisedAds" costs less: the answer
    // stays Obtained and personalised ads fall back to false.
    const Case cases[] = {
        {R"({"status": 3, "personalisedAds": true})", ConsentStatus::Obtained, true},
        {R"({"status": "3", "personalisedAds": true})", ConsentStatus::Unknown, false},
        {R"({"status": 3.5})", ConsentStatus::Unknown, false},
        {R"({"status": 9})", ConsentStatus::Unknown, false},
        {R"({"status": null})", ConsentStatus::Unknown, false},
        {R"({"status": 3, "personalisedAds": "yes"})", ConsentStatus::Obtained, false},
        {R"([3])", ConsentStatus::Unknown, false},
        {R"({"status": 3)", ConsentStatus::Unknown, false},
    };
    for (const Case& c : cases) {
        // Adds the file's text to any failure message, which would otherwise not tell the cases
        // apart.
        SCOPED_TRACE(c.text);
        WriteFile(Desktop::kFileName, c.text);
        Desktop consent;
        EXPECT_EQ(consent.GetConsentStatus(), c.status);
        EXPECT_EQ(consent.PersonalisedAdsAccepted(), c.personalised);
        // The update goes through and, for an unreadable answer, asks for the form again.
        EXPECT_FALSE(Answer([&](auto cb) { consent.Update({}, cb); }));
        // An update turns Unknown into Required but leaves an answer that was already obtained
        // alone.
        EXPECT_EQ(consent.GetConsentStatus(),
                  c.status == ConsentStatus::Unknown ? ConsentStatus::Required : ConsentStatus::Obtained);
    }
}

TEST_F(ConsentTest, FakeAnswersLateFailsOrNeverAsScripted) {
    sdk::FakeConsentInformation fake;
    fake.updateAnswer = sdk::ScriptedAnswer::Success(5.0);
    fake.statusAfterUpdate = ConsentStatus::Required;
    int updates = 0;
    // A success counts 1 and an error 100, so the sum shows both how often and how the callback
    // ran: 1 is a single success.
    fake.Update({}, [&](const std::optional<sdk::FormError>& e) { updates += e ? 100 : 1; });
    Seconds(4.0);
    EXPECT_EQ(updates, 0);
    // The status changes together with the answer, not when the request is made. The answer is due
    // at 5.0 s, which 4.0 + 1.1 passes.
    EXPECT_EQ(fake.status, ConsentStatus::Unknown);
    Seconds(1.1);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(fake.status, ConsentStatus::Required);

    fake.formAnswer = sdk::ScriptedAnswer::Failure("form did not load", 3);
    auto error = Answer([&](auto cb) { fake.LoadAndShowConsentFormIfRequired(cb); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->errorCode, 3);
    EXPECT_EQ(error->message, "form did not load");

    fake.privacyFormAnswer = sdk::ScriptedAnswer::Never();
    bool answered = false;
    fake.ShowPrivacyOptionsForm([&](const std::optional<sdk::FormError>&) { answered = true; });
    Seconds(30);
    EXPECT_FALSE(answered);
    // Requests are counted when made, so the form that failed and the one that never answered
    // count as well.
    EXPECT_EQ(fake.updateRequests, 1);
    EXPECT_EQ(fake.formRequests, 1);
    EXPECT_EQ(fake.privacyFormRequests, 1);
}

TEST_F(ConsentTest, AnswerForADestroyedReceiverIsNotDelivered) {
    sdk::FakeConsentInformation fake;
    auto receiver = std::make_unique<engine::Object>();
    bool delivered = false;
    fake.Update({}, sdk::ConsentInformation::Completion(
                        receiver.get(), [&](const std::optional<sdk::FormError>&) { delivered = true; }));
    // Destroyed between request and answer, so it is at delivery that the receiver has to be
    // checked.
    receiver.reset();
    Frames(2);
    EXPECT_FALSE(delivered);
}

}  // namespace
