#include "sdk/analytics/Analytics.h"

#include "sdk/analytics/DesktopAnalytics.h"

namespace sdk {

namespace {
Analytics* g_override = nullptr;
}

Analytics& Analytics::Current() {
    if (g_override) return *g_override;
    static DesktopAnalytics desktop;
    return desktop;
}

void Analytics::SetCurrent(Analytics* service) { g_override = service; }

}  // namespace sdk
