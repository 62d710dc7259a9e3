#pragma once
#include <string>

namespace sdk {

// What the mediation service tells about one ad.
struct AdInfo {
    std::string adUnitIdentifier;
    std::string adFormat = "INTER";
    std::string networkName;
    std::string placement;
    double revenue = 0.0;  // of this impression, in US dollars
};

// Why loading or showing an ad failed.
struct AdErrorInfo {
    int code = 0;
    std::string message;
    std::string ToString() const { return "Code: " + std::to_string(code) + ", Message: " + message; }
};

}  // namespace sdk
