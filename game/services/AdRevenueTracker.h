#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace sdk {
struct AdInfo;
}

namespace game {

// Reports the revenue of every paid impression to analytics ("ad_impression") and to the
// attribution service.
class AdRevenueTracker : public engine::Component {
public:
    void Start() override;

private:
    void OnAdRevenuePaid(const std::string& adUnitId, const sdk::AdInfo& adInfo);
    void LogAnalyticsRevenue(const std::string& adUnitId, const std::string& networkName, const std::string& adFormat,
                             double revenue);
    void LogAttributionRevenue(double revenue);

    engine::Subscription interstitialRevenue, rewardedRevenue;
};

}  // namespace game
