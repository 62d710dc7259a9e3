/*
 * Connects three services to the forms that draw for them, by handing each service a lambda. The
 * services call these when they want a form shown, and each lambda looks up the current engine and
 * opens the form in its scene. Callbacks travel through unchanged, so the form itself reports the
 * result to the service.
 */
#include "sdk/desktopui/DesktopPresenters.h"

#include <functional>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "sdk/consent/DesktopConsentInformation.h"
#include "sdk/desktopui/DesktopAdCard.h"
#include "sdk/desktopui/DesktopConsentDialog.h"
#include "sdk/desktopui/DesktopSupportPanel.h"
#include "sdk/mediation/DesktopAdMediation.h"
#include "sdk/supportdesk/DesktopSupportDesk.h"

namespace sdk {

void DesktopPresenters::Install() {
    using Consent = DesktopConsentInformation;
    Consent::SetFormPresenter([](Consent::FormKind kind, std::function<void(Consent::Choice)> done) {
        // The engine is looked up at each request and not kept from Install, so Install does not
        // need a running engine.
        engine::Engine* engine = engine::Engine::Current();
        if (!engine) {
            // Forms are shown from the frame loop, so this means the engine went away meanwhile.
            engine::Debug::LogWarning("The consent form has no engine to show in; it is closed unanswered.");
            // The request still has to be answered, or its caller would wait forever.
            done(Consent::Choice::Dismiss);
            return;
        }
        DesktopConsentDialog::Open(engine->scene(), kind, std::move(done));
    });
    DesktopAdMediation::SetCardPresenter([](const AdInfo& ad, float closeButtonDelaySeconds, std::function<void()> closed) {
        engine::Engine* engine = engine::Engine::Current();
        if (!engine) {
            engine::Debug::LogWarning("The interstitial card has no engine to show in; it is closed at once.");
            // Reports the end even though no card was shown, so that the caller can go on.
            closed();
            return;
        }
        DesktopAdCard::Show(engine->scene(), ad, closeButtonDelaySeconds, std::move(closed));
    });
    using Desk = DesktopSupportDesk;
    Desk::SetFormPresenter([](Desk::FormKind kind, Desk::SendMessage send) {
        engine::Engine* engine = engine::Engine::Current();
        // No answer is owed here: send is for a message the player submits, and without a panel
        // there is none.
        if (!engine) return;
        DesktopSupportPanel::Open(engine->scene(),
                                  kind == Desk::FormKind::Faq ? DesktopSupportPanel::Page::Faq
                                                              : DesktopSupportPanel::Page::Contact,
                                  std::move(send));
    });
}

// Clears the presenters only; a form that is already open stays up.
void DesktopPresenters::Uninstall() {
    DesktopConsentInformation::SetFormPresenter(nullptr);
    DesktopAdMediation::SetCardPresenter(nullptr);
    DesktopSupportDesk::SetFormPresenter(nullptr);
}

}  // namespace sdk
