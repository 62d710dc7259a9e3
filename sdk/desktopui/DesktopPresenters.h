#pragma once

namespace sdk {

// Lets the desktop forms of the consent and ad-mediation services draw with the engine's
// interface: the consent and privacy-options forms as DesktopConsentDialog, interstitials as
// DesktopAdCard, the support desk's FAQ and contact form as DesktopSupportPanel, each in the scene of the engine that is running when it is shown. The program
// calls Install once at start-up; Uninstall returns to forms that cannot be shown.
class DesktopPresenters {
public:
    static void Install();
    static void Uninstall();
};

}  // namespace sdk
