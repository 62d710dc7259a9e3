#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <variant>

#include "sdk/common/Task.h"
#include "sdk/remoteconfig/ConfigValue.h"

namespace sdk {

struct ConfigSettings {
    std::uint64_t fetchTimeoutInMilliseconds = 60000;
    std::uint64_t minimumFetchIntervalInMilliseconds = 12 * 3600 * 1000ULL;
};

// A default value as registered; kept as its text.
using ConfigDefault = std::variant<std::string, bool, std::int64_t, double>;

// The remote-configuration service: defaults, fetched values that become active on Activate,
// and reads of any key (a key without a remote value gives its default, then an empty value).
class RemoteConfig {
public:
    virtual ~RemoteConfig() = default;

    static RemoteConfig& Current();
    static void SetCurrent(RemoteConfig* service);

    virtual Task<Unit> SetConfigSettingsAsync(const ConfigSettings& settings) = 0;
    virtual Task<Unit> SetDefaultsAsync(const std::map<std::string, ConfigDefault>& defaults) = 0;
    // Fetches unless the last fetch is younger than cacheExpirationSeconds.
    virtual Task<Unit> FetchAsync(double cacheExpirationSeconds) = 0;
    // True when fetched values were made active.
    virtual Task<bool> ActivateAsync() = 0;
    virtual ConfigValue GetValue(const std::string& key) const = 0;

    static std::string DefaultText(const ConfigDefault& value);
};

}  // namespace sdk
