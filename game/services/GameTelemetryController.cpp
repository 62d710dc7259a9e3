/*
 * Forwards events, log lines, exceptions and custom keys to the analytics and crash services, each
 * behind its own flag. Awake also ties CrashReportLog to the logger, so a line written through
 * CustomLogger ends up in the crash log while reporting is on. A message that something was not
 * sent therefore takes the same route, except the one from CrashReportLog itself.
 */
#include "game/services/GameTelemetryController.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Singleton.h"
#include "game/base/CustomLogger.h"
#include "game/base/ReleaseController.h"
#include "sdk/analytics/Analytics.h"
#include "sdk/crash/CrashReports.h"

namespace game {

void GameTelemetryController::Awake() {
    // An instance that loses the claim must not subscribe, or each logger line would be forwarded
    // twice.
    if (!engine::ClaimSingleton(Instance, this)) return;
    scene()->DontDestroyOnLoad(gameObject());
    logLines_ = CustomLogger::OnLine().Subscribe([this](const std::string& line) { CrashReportLog(line); });
}

// The handler captures this component and is subscribed without an owner, so the subscription has
// to end here.
void GameTelemetryController::OnDestroy() { logLines_.Reset(); }

// Everything the gate forwards passes the logger's identifier guard, so that no id or key reaches
// the services in the clear, whoever built the text.

void GameTelemetryController::LogEvent(const std::string& eventName, const std::vector<AnalyticsParameter>& parameters) {
    if (analyticsEnabled) {
        // Masking rewrites the text, so it works on a copy and leaves the caller's list as it was.
        // Only string values are changed; numbers go out as given.
        std::vector<AnalyticsParameter> guarded = parameters;
        for (AnalyticsParameter& p : guarded)
            if (auto* text = std::get_if<std::string>(&p.value)) *text = CustomLogger::Masked(*text);
        sdk::Analytics::Current().LogEvent(eventName, guarded);
        return;
    }
    CustomLogger::Log("GameTelemetryController", "[Analytics Disabled] Event '" + eventName + "' not logged.");
}

void GameTelemetryController::CrashReportLog(const std::string& text) {
    const std::string message = CustomLogger::Masked(text);
    if (crashReportingEnabled) {
        sdk::CrashReports::Current().Log(message);
        return;
    }
    // Straight to the console: going through the logger would come back here.
    if (!ReleaseController::IsRelease())
        engine::Debug::Log("[GameTelemetryController] Crash reporting disabled; log '" + message + "' not sent.");
}

void GameTelemetryController::CrashReportLogException(const std::string& text) {
    // Masked ahead of the branch, so the line logged while reporting is off is covered too.
    const std::string message = CustomLogger::Masked(text);
    if (crashReportingEnabled) {
        // The second field stays empty: GlobalExceptionHandler has already joined the stack trace
        // to the text.
        sdk::CrashReports::Current().LogException({message, {}});
        return;
    }
    CustomLogger::Log("GameTelemetryController",
                      "Crash reporting disabled; exception '" + message + "' not reported.");
}

void GameTelemetryController::SetCrashReportCustomKey(const std::string& key, const std::optional<std::string>& value) {
    if (!crashReportingEnabled) {
        CustomLogger::Log("GameTelemetryController", "Crash reporting disabled; custom key '" + key + "' not set.");
        return;
    }
    // An empty optional is sent as the text "null", so the key still appears in the report.
    sdk::CrashReports::Current().SetCustomKey(CustomLogger::Masked(key), CustomLogger::Masked(value.value_or("null")));
}

}  // namespace game
