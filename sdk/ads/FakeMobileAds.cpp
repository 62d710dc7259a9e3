/*
 * Counts each start and hands the scripted answer two handlers, one for success and one for
 * failure.
 */
#include "sdk/ads/FakeMobileAds.h"

namespace sdk {

void FakeMobileAds::Initialize(Completion onInitialized) {
    ++initializeCalls;
    initializeAnswer.Deliver(
        [this, alive = alive_, onInitialized] {
            // The shared flag is read before any member, since the answer may arrive after this
            // fake was destroyed.
            if (!*alive) return;
            initialized_ = true;
            onInitialized(AdsInitializationStatus{true});
        },
        [alive = alive_, onInitialized](int, const std::string&) {
            if (*alive) onInitialized(AdsInitializationStatus{false});
        });
}

}  // namespace sdk
