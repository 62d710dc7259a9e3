/*
 * Checks in the background whether the service family can be used and sets analytics collection to
 * match. Start only launches the check; its continuation decides between a failed check, a status
 * other than Available, and Available. Each outcome sets collection explicitly, so the result
 * never rests on the service's default.
 */
#include "game/services/AnalyticsServiceManager.h"

#include "game/base/CustomLogger.h"
#include "sdk/analytics/Analytics.h"
#include "sdk/app/ServiceFamily.h"

namespace game {

namespace {
constexpr const char* kCaller = "AnalyticsServiceManager";
}

void AnalyticsServiceManager::Start() {
    auto check = sdk::ServiceFamily::Current().CheckAndFixDependenciesAsync();
    check.ContinueWith(this, [](const sdk::Task<sdk::DependencyStatus>& done) {
        // Collection runs only on a service family whose dependencies are in place; otherwise it
        // is switched off, so that nothing is collected by a half-working service.
        if (done.IsFaulted()) {
            CustomLogger::Log(kCaller, "Service family dependency check failed: " + done.Error() +
                                           "; analytics collection stays off.");
            sdk::Analytics::Current().SetAnalyticsCollectionEnabled(false);
            return;
        }
        // Read only once the faulted case has returned, since a failed check carries an error
        // instead of a status.
        const sdk::DependencyStatus status = done.Result();
        if (status != sdk::DependencyStatus::Available) {
            CustomLogger::Log(kCaller, "Service family dependencies not available (" + sdk::DependencyStatusName(status) +
                                           "); analytics collection stays off.");
            sdk::Analytics::Current().SetAnalyticsCollectionEnabled(false);
            return;
        }
        // The returned name is not used. The call stands before collection is switched on, and
        // before the log line that reports the family as initialised.
        sdk::ServiceFamily::Current().DefaultInstanceName();
        CustomLogger::Log(kCaller, "Service family initialised for analytics (dependency status: " +
                                       sdk::DependencyStatusName(status) + ").");
        sdk::Analytics::Current().SetAnalyticsCollectionEnabled(true);
    });
}

}  // namespace game
