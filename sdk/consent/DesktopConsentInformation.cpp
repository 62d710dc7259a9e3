/*
 * Keeps the player's consent choice in a small JSON file and asks for it through a form presenter
 * registered from outside. Status queries read the file again, so a saved change shows at once,
 * while the mark of a finished update is kept in memory only. Update turns an unknown status into
 * Required, which lets the consent form show, and an accepted or refused form then stores
 * Obtained.
 */
#include "sdk/consent/DesktopConsentInformation.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/JsonText.h"
#include "engine/storage/Files.h"
#include "sdk/common/MainThread.h"

namespace sdk {

namespace {
// One presenter serves all instances; as a function-local static it is built on first use,
// whatever the order of static initialisation.
DesktopConsentInformation::FormPresenter& Presenter() {
    static DesktopConsentInformation::FormPresenter presenter;
    return presenter;
}
}  // namespace

// Setting an empty presenter makes later form requests answer with kNoFormError.
void DesktopConsentInformation::SetFormPresenter(FormPresenter presenter) { Presenter() = std::move(presenter); }

// A missing file, bad JSON or an unusable status returns the defaults, while a bad personalisedAds
// only reads as false: status 3 with personalisedAds "yes" gives Obtained and false.
DesktopConsentInformation::Stored DesktopConsentInformation::Load() {
    Stored s;
    auto text = engine::Files::ReadAllText(engine::DataFolder::Combine(kFileName));
    if (!text) return s;
    const auto j = engine::JsonText::Parse(*text);
    if (!j || !j->is_object()) return s;
    const auto status = j->find("status");
    if (status == j->end()) return s;
    // The bounds are the lowest and highest ConsentStatus, so a new status needs the upper one
    // raised.
    const auto code = engine::JsonText::Integer(*status, 0, 3);
    if (!code) return s;
    s.status = static_cast<ConsentStatus>(*code);
    const auto personalised = j->find("personalisedAds");
    s.personalised = personalised != j->end() && personalised->is_boolean() && personalised->get<bool>();
    return s;
}

void DesktopConsentInformation::Save(const Stored& s) {
    nlohmann::json j{{"status", static_cast<int>(s.status)}, {"personalisedAds", s.personalised}};
    // A failed save is only logged; the caller is not told, and the next Load reads whatever the
    // file then holds.
    if (!engine::Files::WriteAllTextAtomic(engine::DataFolder::Combine(kFileName), j.dump(2))) {
        engine::Debug::LogWarning("The consent choice could not be saved.");
    }
}

void DesktopConsentInformation::Update(const ConsentRequestParameters&, Completion onUpdated) {
    MainThread::Post([updated = updated_, onUpdated = std::move(onUpdated)] {
        Stored s = Load();
        // Only Unknown becomes Required, so an Obtained answer survives later updates and the
        // player is not asked again.
        if (s.status == ConsentStatus::Unknown) {
            s.status = ConsentStatus::Required;
            Save(s);
        }
        *updated = true;
        onUpdated(std::nullopt);
    });
}

ConsentStatus DesktopConsentInformation::GetConsentStatus() { return Load().status; }

bool DesktopConsentInformation::CanRequestAds() {
    const ConsentStatus s = Load().status;
    return s == ConsentStatus::Obtained || s == ConsentStatus::NotRequired;
}

PrivacyOptionsRequirementStatus DesktopConsentInformation::GetPrivacyOptionsRequirementStatus() {
    // Until an update has finished, even an Obtained answer saved by an earlier run is reported as
    // Unknown.
    if (!*updated_) return PrivacyOptionsRequirementStatus::Unknown;
    // A player who answered may change the answer.
    return Load().status == ConsentStatus::Obtained ? PrivacyOptionsRequirementStatus::Required
                                                    : PrivacyOptionsRequirementStatus::NotRequired;
}

bool DesktopConsentInformation::PersonalisedAdsAccepted() { return Load().personalised; }

void DesktopConsentInformation::LoadAndShowConsentFormIfRequired(Completion onDismissed) {
    // Unknown takes this path too: no form is shown and the answer is still success, so Update has
    // to finish first on a new install.
    if (Load().status != ConsentStatus::Required) {
        MainThread::Post([onDismissed = std::move(onDismissed)] { onDismissed(std::nullopt); });
        return;
    }
    ShowForm(FormKind::Consent, std::move(onDismissed));
}

void DesktopConsentInformation::ShowPrivacyOptionsForm(Completion onDismissed) {
    ShowForm(FormKind::PrivacyOptions, std::move(onDismissed));
}

void DesktopConsentInformation::ShowForm(FormKind kind, Completion onDismissed) {
    MainThread::Post([kind, onDismissed = std::move(onDismissed)]() mutable {
        // The presenter is looked up when the posted call runs, so one set after the request but
        // before that frame is still used.
        if (!Presenter()) {
            onDismissed(FormError{kNoFormError, "no consent form can be shown here"});
            return;
        }
        Presenter()(kind, [onDismissed = std::move(onDismissed)](Choice choice) {
            // Dismiss saves nothing: a Required status stays, so the form can show again, and an
            // earlier Obtained answer keeps its choice.
            if (choice != Choice::Dismiss) {
                // Either answer settles the question; it only changes which ads are served.
                Save({ConsentStatus::Obtained, choice == Choice::Accept});
            }
            onDismissed(std::nullopt);
        });
    });
}

}  // namespace sdk
