#pragma once
#include <memory>

#include "sdk/ads/MobileAds.h"

namespace sdk {

// Nothing to start on the desktop: reports ready on the next frame.
class DesktopMobileAds : public MobileAds {
public:
    void Initialize(Completion onInitialized) override;
    bool IsInitialized() const override { return *initialized_; }

private:
    std::shared_ptr<bool> initialized_ = std::make_shared<bool>(false);
};

}  // namespace sdk
