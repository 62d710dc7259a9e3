#pragma once
#include <map>
#include <optional>
#include <string>

#include "sdk/remoteconfig/ConfigValue.h"
#include "sdk/remoteconfig/RemoteConfig.h"

namespace sdk {

// The values every form of the service keeps: defaults, the last fetch, the active set.
class ConfigStore {
public:
    void SetDefaults(const std::map<std::string, ConfigDefault>& defaults);
    void SetFetched(std::map<std::string, std::string> values) { fetched_ = std::move(values); }
    // Makes the last fetch active; false when there was nothing new.
    bool Activate();
    ConfigValue Get(const std::string& key) const;

private:
    std::map<std::string, std::string> defaults_;
    std::optional<std::map<std::string, std::string>> fetched_;
    std::map<std::string, std::string> active_;
};

}  // namespace sdk
