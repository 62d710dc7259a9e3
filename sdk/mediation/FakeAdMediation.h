#pragma once
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "sdk/common/ScriptedAnswer.h"
#include "sdk/mediation/AdMediation.h"

namespace sdk {

// Ad mediation for tests. Initialise, load and show answer as scripted; a shown ad stays up
// until CloseInterstitial (or hideAfterSeconds, when set). Every call is recorded.
class FakeAdMediation : public AdMediation {
public:
    ~FakeAdMediation() override { *alive_ = false; }

    ScriptedAnswer initializeAnswer;  // a failure never reports initialised
    ScriptedAnswer loadAnswer;
    ScriptedAnswer showAnswer;
    std::optional<double> hideAfterSeconds;
    AdInfo adInfo{"", "INTER", "FakeNetwork", "", 0.0};

    std::set<std::string> readyUnits;
    int initializeCalls = 0;
    std::vector<std::string> loadRequests;
    std::vector<std::string> showRequests;
    std::vector<bool> consentCalls;
    std::vector<bool> doNotSellCalls;

    void SetHasUserConsent(bool consent) override;
    void SetDoNotSell(bool doNotSell) override;
    void Initialize() override;
    bool IsInitialized() const override { return initialized_; }
    bool IsInterstitialReady(const std::string& adUnitId) override { return readyUnits.count(adUnitId) > 0; }
    void LoadInterstitial(const std::string& adUnitId) override;
    void ShowInterstitial(const std::string& adUnitId) override;

    // Test-driven events of a shown ad.
    void CloseInterstitial(const std::string& adUnitId);
    void ClickInterstitial(const std::string& adUnitId);
    void PayRevenue(const std::string& adUnitId, const AdInfo& info, bool rewarded = false);
    bool IsShowing(const std::string& adUnitId) const { return showing_.count(adUnitId) > 0; }

private:
    AdInfo Info(const std::string& adUnitId) const;

    bool initialized_ = false;
    std::set<std::string> showing_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace sdk
