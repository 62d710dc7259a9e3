#pragma once
#include <fstream>
#include <string>

#include "sdk/analytics/Analytics.h"

namespace sdk {

// Analytics on the desktop: each collected event is one JSON line appended to "analytics.jsonl"
// in the data folder: {"time": UTC seconds, "name": ..., "parameters": {name: value, ...}} with
// the parameters in the order sent. Nothing is written while collection is off.
class DesktopAnalytics : public Analytics {
public:
    static constexpr const char* kFileName = "analytics.jsonl";

    using Analytics::LogEvent;
    void LogEvent(const std::string& name, std::span<const AnalyticsParameter> parameters) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override { enabled_ = enabled; }
    bool IsAnalyticsCollectionEnabled() const override { return enabled_; }

private:
    bool enabled_ = true;
    bool warned_ = false;
    std::ofstream out_;
    std::string openFolder_;  // the data folder the file was opened in
};

}  // namespace sdk
