#include "sdk/consent/ConsentInformation.h"

#include "sdk/consent/DesktopConsentInformation.h"

namespace sdk {

namespace {
ConsentInformation* g_override = nullptr;
}

ConsentInformation& ConsentInformation::Current() {
    if (g_override) return *g_override;
    static DesktopConsentInformation desktop;
    return desktop;
}

void ConsentInformation::SetCurrent(ConsentInformation* service) { g_override = service; }

}  // namespace sdk
