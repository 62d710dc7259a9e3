#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "sdk/consent/ConsentInformation.h"

namespace sdk {

// Consent on the desktop: asked once, like a player whose region requires it. The answer is kept
// in "consent.json" in the data folder; a file that cannot be read, or a member of the wrong type,
// counts as never asked. The forms are drawn by whoever sets the form presenter
// (the game's interface); without one a form cannot be shown and fails.
class DesktopConsentInformation : public ConsentInformation {
public:
    enum class FormKind { Consent, PrivacyOptions };
    enum class Choice { Accept, Decline, Dismiss };
    // Shows a form and calls done with the player's choice when it closes.
    using FormPresenter = std::function<void(FormKind kind, std::function<void(Choice)> done)>;

    static constexpr const char* kFileName = "consent.json";
    static constexpr int kNoFormError = 1;

    static void SetFormPresenter(FormPresenter presenter);

    void Update(const ConsentRequestParameters& parameters, Completion onUpdated) override;
    ConsentStatus GetConsentStatus() override;
    bool CanRequestAds() override;
    PrivacyOptionsRequirementStatus GetPrivacyOptionsRequirementStatus() override;
    bool PersonalisedAdsAccepted() override;
    void LoadAndShowConsentFormIfRequired(Completion onDismissed) override;
    void ShowPrivacyOptionsForm(Completion onDismissed) override;

private:
    struct Stored {
        ConsentStatus status = ConsentStatus::Unknown;
        bool personalised = false;
    };
    static Stored Load();
    static void Save(const Stored& s);
    static void ShowForm(FormKind kind, Completion onDismissed);

    // Shared with answers still on their way, which may outlive this object.
    std::shared_ptr<bool> updated_ = std::make_shared<bool>(false);
};

}  // namespace sdk
