#pragma once
#include "sdk/attribution/Attribution.h"

namespace sdk {

// Attribution on the desktop: one JSON line per revenue event in "attribution.jsonl" in the data
// folder. Throws std::runtime_error when the line cannot be written.
class DesktopAttribution : public Attribution {
public:
    static constexpr const char* kFileName = "attribution.jsonl";
    void RecordCustomRevenue(const std::string& eventName, const std::string& currency, double amount) override;
};

}  // namespace sdk
