#pragma once
#include "sdk/common/Callback.h"

namespace sdk {

struct AdsInitializationStatus {
    bool ready = true;
};

// The mobile-ads service, started once ads may be requested.
class MobileAds {
public:
    using Completion = Callback<const AdsInitializationStatus&>;

    virtual ~MobileAds() = default;

    static MobileAds& Current();
    static void SetCurrent(MobileAds* service);

    virtual void Initialize(Completion onInitialized) = 0;
    virtual bool IsInitialized() const = 0;
};

}  // namespace sdk
