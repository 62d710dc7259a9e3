/*
 * Answers a start request from a posted call, which shares ownership of the flag and so may run
 * after this object is gone.
 */
#include "sdk/ads/DesktopMobileAds.h"

#include "sdk/common/MainThread.h"

namespace sdk {

void DesktopMobileAds::Initialize(Completion onInitialized) {
    MainThread::Post([initialized = initialized_, onInitialized = std::move(onInitialized)] {
        *initialized = true;
        onInitialized(AdsInitializationStatus{true});
    });
}

}  // namespace sdk
