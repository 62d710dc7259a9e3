#pragma once

namespace game {

// The ad network behind InterstitialAdManager: one interstitial unit. It reports back through the
// manager's OnInterstitialHidden / OnInterstitialDisplayFailed handlers.
class InterstitialAdProvider {
public:
    virtual ~InterstitialAdProvider() = default;
    virtual bool IsInterstitialReady() = 0;
    virtual void LoadInterstitial() = 0;
    virtual void ShowInterstitial() = 0;
};

}  // namespace game
