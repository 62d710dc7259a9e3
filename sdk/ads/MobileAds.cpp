/*
 * Gives callers the ads service in use: the one that was set, else a desktop one built on first
 * use.
 */
#include "sdk/ads/MobileAds.h"

#include "sdk/common/ServiceSlot.h"
#include "sdk/ads/DesktopMobileAds.h"

namespace sdk {

namespace {
using Slot = ServiceSlot<MobileAds, DesktopMobileAds>;
}  // namespace

MobileAds& MobileAds::Current() { return Slot::Get(); }

void MobileAds::SetCurrent(MobileAds* service) { Slot::Set(service); }

}  // namespace sdk
