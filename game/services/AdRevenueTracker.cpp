/*
 * Forwards the revenue of interstitial and rewarded ads to two services. Start attaches the same
 * handler to both revenue events, and OnAdRevenuePaid passes each payment to analytics and then to
 * attribution. The class keeps no totals: each event is reported by itself, with the currency
 * fixed to USD.
 */
#include "game/services/AdRevenueTracker.h"

#include <exception>

#include "engine/platform/AppSettings.h"
#include "game/base/CustomLogger.h"
#include "game/services/LogText.h"
#include "sdk/analytics/Analytics.h"
#include "sdk/attribution/Attribution.h"
#include "sdk/mediation/AdMediation.h"

namespace game {

namespace {
constexpr const char* kCaller = "AdRevenueTracker";
}

void AdRevenueTracker::Start() {
    sdk::AdMediation& ads = sdk::AdMediation::Current();
    // One handler can serve both events because the ad's record names its format, which analytics
    // receives as ad_format.
    auto handler = [this](const std::string& unit, const sdk::AdInfo& info) { OnAdRevenuePaid(unit, info); };
    interstitialRevenue = ads.onInterstitialRevenuePaid().Subscribe(this, handler);
    rewardedRevenue = ads.onRewardedRevenuePaid().Subscribe(this, handler);
}

// The mediation service always hands over the ad's record, so there is no case without one.
void AdRevenueTracker::OnAdRevenuePaid(const std::string& adUnitId, const sdk::AdInfo& adInfo) {
    const double revenue = adInfo.revenue;
    // Analytics goes first, so a failure in attribution cannot cost the analytics event.
    LogAnalyticsRevenue(adUnitId, adInfo.networkName, adInfo.adFormat, revenue);
    LogAttributionRevenue(revenue);
}

void AdRevenueTracker::LogAnalyticsRevenue(const std::string& adUnitId, const std::string& networkName,
                                           const std::string& adFormat, double revenue) {
    const std::string platform = engine::AppSettings::Current().GetString("ads.mediationPlatformName");
    // The analytics event carries the value at single precision; attribution gets it whole.
    sdk::Analytics::Current().LogEvent("ad_impression", {{"ad_platform", platform},
                                                         {"ad_source", networkName},
                                                         {"ad_format", adFormat},
                                                         {"ad_unit_name", adUnitId},
                                                         {"value", static_cast<double>(static_cast<float>(revenue))},
                                                         {"currency", std::string("USD")}});
    // Logs the double as it came in, not the value sent: after the trip through float, 0.1 goes
    // out as about 0.1000000015.
    CustomLogger::Log(kCaller, "Analytics ad revenue logged: " + logtext::Number(revenue) + " USD");
}

void AdRevenueTracker::LogAttributionRevenue(double revenue) {
    // An exception derived from std::exception ends here as a log line, so it does not travel back
    // into the mediation event that led here. The payment is not sent again.
    try {
        sdk::Attribution::Current().RecordCustomRevenue("ad", "USD", revenue);
        CustomLogger::Log(kCaller, "Attribution ad revenue recorded: " + logtext::Number(revenue) + " USD");
    } catch (const std::exception& e) {
        CustomLogger::Log(kCaller, std::string("Attribution revenue tracking failed: ") + e.what());
    }
}

}  // namespace game
