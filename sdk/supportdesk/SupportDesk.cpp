/*
 * Instance answers none while the unavailable flag is set, else the desk given to SetCurrent, else
 * a desktop one built on first use; each setter undoes the other's choice.
 */
#include "sdk/supportdesk/SupportDesk.h"

#include "sdk/supportdesk/DesktopSupportDesk.h"

namespace sdk {

namespace {
SupportDesk* g_override = nullptr;
bool g_unavailable = false;
}  // namespace

SupportDesk* SupportDesk::Instance() {
    if (g_unavailable) return nullptr;
    if (g_override) return g_override;
    static DesktopSupportDesk desktop;
    return &desktop;
}

void SupportDesk::SetCurrent(SupportDesk* service) {
    g_override = service;
    g_unavailable = false;
}

void SupportDesk::SetUnavailable() {
    g_override = nullptr;
    g_unavailable = true;
}

}  // namespace sdk
