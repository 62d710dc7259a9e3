#pragma once
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "sdk/mediation/AdMediation.h"

namespace sdk {

// Interstitials on the desktop: a house card drawn full-screen by the card presenter (the game's
// interface), whose close button appears after closeButtonDelaySeconds. It always answers:
// loaded (or load failed before Initialize), displayed then hidden when the card closes (or
// display failed when none is loaded or no presenter draws cards), and a revenue of 0.
class DesktopAdMediation : public AdMediation {
public:
    static constexpr const char* kNetworkName = "Desktop";
    static constexpr float kCloseButtonDelaySeconds = 3.0f;

    // Draws the card; calls closed once the player has closed it.
    using CardPresenter =
        std::function<void(const AdInfo& ad, float closeButtonDelaySeconds, std::function<void()> closed)>;
    static void SetCardPresenter(CardPresenter presenter);

    DesktopAdMediation();
    ~DesktopAdMediation() override;

    void Initialize() override;
    bool IsInitialized() const override { return initialized_; }
    bool IsInterstitialReady(const std::string& adUnitId) override;
    void LoadInterstitial(const std::string& adUnitId) override;
    void ShowInterstitial(const std::string& adUnitId) override;

private:
    AdInfo Info(const std::string& adUnitId) const;

    bool initialized_ = false;
    std::set<std::string> ready_;
    bool showing_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace sdk
