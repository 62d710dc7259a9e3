#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/services/AnalyticsParameter.h"

namespace game {

// The one gate in front of analytics and crash reports; survives scene reloads.
class GameTelemetryController : public engine::Component {
public:
    static inline engine::Ref<GameTelemetryController> Instance;

    bool analyticsEnabled = true;
    bool crashReportingEnabled = true;

    bool AnalyticsEnabled() const { return analyticsEnabled; }
    void SetAnalyticsEnabled(bool v) { analyticsEnabled = v; }
    bool CrashReportingEnabled() const { return crashReportingEnabled; }
    void SetCrashReportingEnabled(bool v) { crashReportingEnabled = v; }

    void Awake() override;
    void OnDestroy() override;

    void LogEvent(const std::string& eventName, const std::vector<AnalyticsParameter>& parameters);
    void CrashReportLog(const std::string& message);
    void CrashReportLogException(const std::string& message);
    // An empty optional stands for a null value.
    void SetCrashReportCustomKey(const std::string& key, const std::optional<std::string>& value);

private:
    // The logger's lines reach the crash-report log through this subscription.
    engine::Subscription logLines_;
};

}  // namespace game
