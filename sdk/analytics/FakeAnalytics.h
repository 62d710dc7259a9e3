#pragma once
#include <string>
#include <vector>

#include "sdk/analytics/Analytics.h"

namespace sdk {

// Analytics for tests: records every event with whether collection was on when it came.
class FakeAnalytics : public Analytics {
public:
    struct Event {
        std::string name;
        std::vector<AnalyticsParameter> parameters;
        bool collected = true;
    };
    std::vector<Event> events;
    std::vector<bool> collectionSwitches;

    using Analytics::LogEvent;
    void LogEvent(const std::string& name, std::span<const AnalyticsParameter> parameters) override {
        events.push_back({name, {parameters.begin(), parameters.end()}, enabled_});
    }
    void SetAnalyticsCollectionEnabled(bool enabled) override {
        collectionSwitches.push_back(enabled);
        enabled_ = enabled;
    }
    bool IsAnalyticsCollectionEnabled() const override { return enabled_; }

    // Names of the collected events, in order.
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& e : events)
            if (e.collected) out.push_back(e.name);
        return out;
    }

private:
    bool enabled_ = true;
};

}  // namespace sdk
