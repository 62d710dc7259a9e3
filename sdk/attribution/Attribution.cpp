#include "sdk/attribution/Attribution.h"

#include "sdk/attribution/DesktopAttribution.h"

namespace sdk {

namespace {
Attribution* g_override = nullptr;
}

Attribution& Attribution::Current() {
    if (g_override) return *g_override;
    static DesktopAttribution desktop;
    return desktop;
}

void Attribution::SetCurrent(Attribution* service) { g_override = service; }

}  // namespace sdk
