/*
 * Connects callers to the consent service in use, with the desktop form standing in while no other
 * service has been set.
 */
#include "sdk/consent/ConsentInformation.h"

#include "sdk/common/ServiceSlot.h"
#include "sdk/consent/DesktopConsentInformation.h"

namespace sdk {

namespace {
using Slot = ServiceSlot<ConsentInformation, DesktopConsentInformation>;
}  // namespace

ConsentInformation& ConsentInformation::Current() { return Slot::Get(); }

void ConsentInformation::SetCurrent(ConsentInformation* service) { Slot::Set(service); }

}  // namespace sdk
