#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "sdk/consent/DesktopConsentInformation.h"

namespace engine {
class Scene;
}

namespace sdk {

// The desktop consent form and privacy-options form: a small modal dialog on a canvas of its own
// above the game, which takes every touch while it is open. The consent form offers Accept and
// Decline; the privacy options offer the same choice again and Close, which keeps the old one.
// The component sits on the dialog's root object; answering destroys the whole dialog.
class DesktopConsentDialog : public engine::Component {
public:
    using FormKind = DesktopConsentInformation::FormKind;
    using Choice = DesktopConsentInformation::Choice;
    using Done = std::function<void(Choice)>;

    static constexpr const char* kObjectName = "DesktopConsentDialog";
    static constexpr const char* kAcceptButtonName = "ConsentAcceptButton";
    static constexpr const char* kDeclineButtonName = "ConsentDeclineButton";
    static constexpr const char* kCloseButtonName = "ConsentCloseButton";

    // Opens the form in the scene; done is called once with the player's choice. A form of the
    // same kind that is already open takes the request instead, so the player answers once.
    static DesktopConsentDialog* Open(engine::Scene& scene, FormKind kind, Done done);

    FormKind kind() const { return kind_; }
    bool answered() const { return answered_; }
    // Answers every waiting request and closes the dialog (the buttons call this); only the first
    // choice counts.
    void Choose(Choice choice);

private:
    static void Build(engine::Scene& scene, DesktopConsentDialog& dialog);

    FormKind kind_ = FormKind::Consent;
    bool answered_ = false;
    std::vector<Done> waiting_;
};

}  // namespace sdk
