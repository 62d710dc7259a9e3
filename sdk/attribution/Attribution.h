#pragma once
#include <string>

namespace sdk {

// The attribution service: custom revenue events. Recording may throw when the service fails.
class Attribution {
public:
    virtual ~Attribution() = default;

    static Attribution& Current();
    static void SetCurrent(Attribution* service);

    virtual void RecordCustomRevenue(const std::string& eventName, const std::string& currency, double amount) = 0;
};

}  // namespace sdk
