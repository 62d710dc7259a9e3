#include "sdk/app/ServiceFamily.h"

#include "sdk/app/DesktopServiceFamily.h"

namespace sdk {

namespace {
ServiceFamily* g_override = nullptr;
}

std::string DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    return "UnavailableOther";
}

ServiceFamily& ServiceFamily::Current() {
    if (g_override) return *g_override;
    static DesktopServiceFamily desktop;
    return desktop;
}

void ServiceFamily::SetCurrent(ServiceFamily* service) { g_override = service; }

}  // namespace sdk
