/*
 * Asks the player for an ad choice and passes it to everyone who is waiting. Open either joins an
 * unanswered dialog of the same kind or creates one, and Build lays out the text and buttons from
 * kind_. Each button leads to Choose, which locks the answer, takes the dialog down and then calls
 * the waiting callbacks in the order they came.
 */
#include "sdk/desktopui/DesktopConsentDialog.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiKit.h"
#include "sdk/desktopui/DesktopOverlay.h"

namespace sdk {

using engine::Color;
using engine::UiKit;
using engine::Vector2;

namespace {

const Color kAccept{0.27f, 0.66f, 0.33f, 1.0f};

constexpr float kPanelWidth = 920.0f;
constexpr float kInnerWidth = 820.0f;

const char* const kConsentText =
    "Eggfield shows an ad between some runs. With your consent, our ad partners may use data about "
    "this device to choose ads that suit you. If you decline, you still see ads, only less personal "
    "ones. You can change your choice at any time in the privacy options.";

// Reads the stored choice each time a privacy form is built. Both conditions must hold for the
// first sentence; a player who has not answered yet gets the second.
std::string PrivacyText() {
    DesktopConsentInformation stored;
    const bool personalised = stored.GetConsentStatus() == ConsentStatus::Obtained && stored.PersonalisedAdsAccepted();
    return std::string(personalised ? "Personalised ads are allowed now."
                                    : "Only ads that do not use data about this device are shown now.") +
           " Accept or decline to change this, or close to keep your choice.";
}

}  // namespace

DesktopConsentDialog* DesktopConsentDialog::Open(engine::Scene& scene, FormKind kind, Done done) {
    for (DesktopConsentDialog* open : scene.FindObjectsOfType<DesktopConsentDialog>()) {
        // An answered dialog can still be found until it is destroyed, but its callbacks have been
        // taken, so a request added to it would never be answered.
        if (open->kind_ == kind && !open->answered_) {
            open->waiting_.push_back(std::move(done));
            return open;
        }
    }
    engine::GameObject* root = DesktopOverlay::CreateCanvas(scene, kObjectName, DesktopOverlay::kBackdrop);
    auto* dialog = root->AddComponent<DesktopConsentDialog>();
    // The kind must be set before Build, which reads it for the wording, the sizes and the
    // buttons.
    dialog->kind_ = kind;
    dialog->waiting_.push_back(std::move(done));
    Build(scene, *dialog);
    return dialog;
}

void DesktopConsentDialog::Build(engine::Scene& scene, DesktopConsentDialog& dialog) {
    const bool consent = dialog.kind_ == FormKind::Consent;
    const float height = consent ? 820.0f : 860.0f;
    const Vector2 top(0.5f, 1.0f), bottom(0.5f, 0.0f);

    engine::Transform* p = DesktopOverlay::Card(scene, dialog.transform(), Vector2(kPanelWidth, height),
                                                consent ? "Your privacy" : "Privacy options", 60.0f, kInnerWidth);
    // The label's offset includes half of this height, which keeps the gap above the text the same
    // in both forms: -140 - 230 = -370 for consent, -140 - 110 = -250 for privacy options.
    const float bodyHeight = consent ? 460.0f : 220.0f;
    UiKit::Label(scene, p, "Text", consent ? std::string(kConsentText) : PrivacyText(), 38.0f, top,
                 Vector2(0.0f, -140.0f - bodyHeight * 0.5f), Vector2(kInnerWidth, bodyHeight), DesktopOverlay::kBody);

    // The privacy form lifts this row to make room for Close below it. Two buttons 400 wide at
    // -210 and 210 leave a gap of 20 and together span 820, the inner width.
    const float rowY = consent ? 110.0f : 270.0f;
    const Vector2 half(400.0f, 130.0f);
    engine::Ref<DesktopConsentDialog> self(&dialog);
    auto bind = [self](engine::Button* button, Choice choice) {
        button->onClick.AddListener([self, choice] {
            if (self) self->Choose(choice);
        });
    };
    bind(DesktopOverlay::MakeButton(scene, p, kDeclineButtonName, "Decline", bottom, Vector2(-210.0f, rowY), half,
                                    DesktopOverlay::kGrey, DesktopOverlay::kTitle),
         Choice::Decline);
    bind(DesktopOverlay::MakeButton(scene, p, kAcceptButtonName, "Accept", bottom, Vector2(210.0f, rowY), half, kAccept,
                                    DesktopOverlay::kWhite),
         Choice::Accept);
    // The consent form gets no Close, so its buttons can only accept or decline.
    if (!consent) {
        bind(DesktopOverlay::MakeButton(scene, p, kCloseButtonName, "Close", bottom, Vector2(0.0f, 110.0f),
                                        Vector2(kInnerWidth, 120.0f), DesktopOverlay::kGrey, DesktopOverlay::kTitle),
             Choice::Dismiss);
    }
}

void DesktopConsentDialog::Choose(Choice choice) {
    if (answered_) return;
    answered_ = true;
    // The callbacks move to a local list, so the loop below does not depend on the dialog's
    // members while outside code runs.
    std::vector<Done> waiting = std::move(waiting_);
    waiting_.clear();
    // Gone from view and from hit tests at once; the objects go at the end of the frame.
    gameObject()->SetActive(false);
    scene()->Destroy(gameObject());
    for (auto& done : waiting) {
        // Each callback gets its own guarded call with the same choice; empty ones are skipped.
        if (done) engine::Guarded([&] { done(choice); });
    }
}

}  // namespace sdk
