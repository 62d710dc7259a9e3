#include "sdk/ads/MobileAds.h"

#include "sdk/ads/DesktopMobileAds.h"

namespace sdk {

namespace {
MobileAds* g_override = nullptr;
}

MobileAds& MobileAds::Current() {
    if (g_override) return *g_override;
    static DesktopMobileAds desktop;
    return desktop;
}

void MobileAds::SetCurrent(MobileAds* service) { g_override = service; }

}  // namespace sdk
