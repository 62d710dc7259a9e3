#include "sdk/crash/CrashReports.h"

#include "sdk/crash/DesktopCrashReports.h"

namespace sdk {

namespace {
CrashReports* g_override = nullptr;
}

CrashReports& CrashReports::Current() {
    if (g_override) return *g_override;
    static DesktopCrashReports desktop;
    return desktop;
}

void CrashReports::SetCurrent(CrashReports* service) { g_override = service; }

}  // namespace sdk
