#pragma once
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "sdk/attribution/Attribution.h"

namespace sdk {

// Attribution for tests: records revenue events, or throws the scripted error.
class FakeAttribution : public Attribution {
public:
    struct Revenue {
        std::string eventName;
        std::string currency;
        double amount = 0;
    };
    std::vector<Revenue> revenues;
    std::optional<std::string> error;

    void RecordCustomRevenue(const std::string& eventName, const std::string& currency, double amount) override {
        if (error) throw std::runtime_error(*error);
        revenues.push_back({eventName, currency, amount});
    }
};

}  // namespace sdk
