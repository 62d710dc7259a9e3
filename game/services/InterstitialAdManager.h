#pragma once
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace sdk {
struct AdInfo;
struct AdErrorInfo;
}  // namespace sdk

namespace game {

// One interstitial between runs, at most one per minNoAdTime seconds of the device's UTC clock,
// measured from the last shown ad (kept in the preferences, so the pause holds across restarts).
// OnAdClosed is raised whenever the return to the menu may go on: after the ad closed, when it
// could not be shown, and at once when none is shown.
class InterstitialAdManager : public engine::Component {
public:
    static inline engine::Ref<InterstitialAdManager> Instance;
    static constexpr const char* LastAdTimeKey = "LastAdUnixTime";

    engine::Event<> OnAdClosed;
    std::string interstitialAdUnitId;
    float minNoAdTime = 30.0f;
    // Engine clock of the last ad; only shown in a log line.
    float lastAdShownTime = -std::numeric_limits<float>::infinity();
    // UTC seconds of the last shown ad: the pacing reference.
    std::int64_t lastAdShownUnixTime = 0;

    void Awake() override;
    void Start() override;

    void LoadInterstitial();
    void TryShowInterstitial();

private:
    std::int64_t GetCurrentUnixTimestamp() const;
    float GetSecondsSinceLastAd() const;
    void LoadLastAdShownTime();
    void SaveLastAdShownTime();

    bool IsReady() const;
    void OnLoaded(const std::string& unit);
    void OnLoadFailed(const std::string& unit, const sdk::AdErrorInfo& error);
    void OnDisplayed(const std::string& unit);
    void OnClicked(const std::string& unit);
    void OnHidden(const std::string& unit);
    void OnDisplayFailed(const std::string& unit, const std::string& error);

    bool isAdLoading = false;
    std::vector<engine::Subscription> adEvents;
};

}  // namespace game
