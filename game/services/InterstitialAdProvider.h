#pragma once

namespace game {

// A scripted ad network for one interstitial unit, used by tests in place of the mediation
// service. It reports back through InterstitialAdManager::OnInterstitialHidden and
// OnInterstitialDisplayFailed.
class InterstitialAdProvider {
public:
    virtual ~InterstitialAdProvider() = default;
    virtual bool IsInterstitialReady() = 0;
    virtual void LoadInterstitial() = 0;
    virtual void ShowInterstitial() = 0;
};

}  // namespace game
