#pragma once
#include <string>
#include <vector>

#include "game/services/AnalyticsParameter.h"

namespace game {

// Where the telemetry gate sends what passes it: the analytics and crash-report services. The
// scene plugs in the services of the platform; tests plug in a recorder.
class TelemetryBackend {
public:
    virtual ~TelemetryBackend() = default;
    virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;
    virtual void CrashLog(const std::string& message) = 0;
    virtual void CrashException(const std::string& message) = 0;
    virtual void CrashCustomKey(const std::string& key, const std::string& value) = 0;
};

}  // namespace game
