#include "game/services/AnalyticsServiceManager.h"

#include "game/core/CustomLogger.h"
#include "sdk/analytics/Analytics.h"
#include "sdk/app/ServiceFamily.h"

namespace game {

void AnalyticsServiceManager::Start() {
    auto check = sdk::ServiceFamily::Current().CheckAndFixDependenciesAsync();
    // The status is not examined: collection goes on whatever the check found.
    check.ContinueWith(this, [](const sdk::Task<sdk::DependencyStatus>&) {
        sdk::ServiceFamily::Current().DefaultInstanceName();
        CustomLogger::Log("AnalyticsServiceManager", "Service family initialised for analytics.");
        sdk::Analytics::Current().SetAnalyticsCollectionEnabled(true);
    });
}

}  // namespace game
