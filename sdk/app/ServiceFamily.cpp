/*
 * Resolves the service family in use through a slot that falls back to the desktop form, and turns
 * a dependency status into text.
 */
#include "sdk/app/ServiceFamily.h"

#include "sdk/common/ServiceSlot.h"
#include "sdk/app/DesktopServiceFamily.h"

namespace sdk {

namespace {
using Slot = ServiceSlot<ServiceFamily, DesktopServiceFamily>;
}  // namespace

std::string DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    // Reached only by a value outside the enum, such as a cast 7, which then reads as
    // UnavailableOther.
    return "UnavailableOther";
}

ServiceFamily& ServiceFamily::Current() { return Slot::Get(); }

void ServiceFamily::SetCurrent(ServiceFamily* service) { Slot::Set(service); }

}  // namespace sdk
