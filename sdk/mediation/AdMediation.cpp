#include "sdk/mediation/AdMediation.h"

#include "sdk/mediation/DesktopAdMediation.h"

namespace sdk {

namespace {
AdMediation* g_override = nullptr;
}

AdMediation& AdMediation::Current() {
    if (g_override) return *g_override;
    static DesktopAdMediation desktop;
    return desktop;
}

void AdMediation::SetCurrent(AdMediation* service) { g_override = service; }

}  // namespace sdk
