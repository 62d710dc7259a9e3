#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/services/InterstitialAdProvider.h"

namespace game {

// One interstitial between runs, at most one per minNoAdTime seconds of the device's clock.
// OnAdClosed is raised whenever the return to the menu may go on: after the ad closed, when it
// could not be shown, and at once when none is shown.
class InterstitialAdManager : public engine::Component {
public:
    static inline engine::Ref<InterstitialAdManager> Instance;
    // The ad network; without one no interstitial is ever ready.
    static inline std::shared_ptr<InterstitialAdProvider> provider;
    static constexpr const char* LastAdTimeKey = "LastAdUnixTime";

    float minNoAdTime = 30.0f;
    std::int64_t lastAdShownUnixTime = 0;
    engine::Event<> OnAdClosed;

    void Awake() override;
    void Start() override;

    void LoadInterstitial();
    void TryShowInterstitial();

    // The network's events.
    void OnInterstitialHidden();
    void OnInterstitialDisplayFailed();

private:
    void LoadLastAdShownTime();
    void SaveLastAdShownTime();
    std::int64_t GetSecondsSinceLastAd() const;
    bool isAdLoading = false;
};

}  // namespace game
