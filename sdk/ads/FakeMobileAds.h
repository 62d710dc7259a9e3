#pragma once
#include <memory>

#include "sdk/ads/MobileAds.h"
#include "sdk/common/ScriptedAnswer.h"

namespace sdk {

// Mobile ads for tests: counts the starts and answers as scripted (a failure reports not ready).
class FakeMobileAds : public MobileAds {
public:
    ~FakeMobileAds() override { *alive_ = false; }

    ScriptedAnswer initializeAnswer;
    int initializeCalls = 0;

    void Initialize(Completion onInitialized) override;
    bool IsInitialized() const override { return initialized_; }

private:
    bool initialized_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace sdk
