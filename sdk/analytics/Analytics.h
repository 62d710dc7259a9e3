#pragma once
#include <span>
#include <string>
#include <vector>

#include "sdk/analytics/AnalyticsParameter.h"

namespace sdk {

// The analytics service: named events with none to six parameters, and a collection switch.
class Analytics {
public:
    virtual ~Analytics() = default;

    static Analytics& Current();
    static void SetCurrent(Analytics* service);

    void LogEvent(const std::string& name) { LogEvent(name, std::span<const AnalyticsParameter>{}); }
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
        LogEvent(name, std::span<const AnalyticsParameter>(parameters));
    }
    virtual void LogEvent(const std::string& name, std::span<const AnalyticsParameter> parameters) = 0;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual bool IsAnalyticsCollectionEnabled() const = 0;
};

}  // namespace sdk
