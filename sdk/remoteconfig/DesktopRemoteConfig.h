#pragma once
#include <memory>
#include <optional>

#include "sdk/remoteconfig/ConfigStore.h"
#include "sdk/remoteconfig/RemoteConfig.h"

namespace sdk {

// Remote configuration on the desktop: a fetch reads "remote_config.json" from the data folder,
// a JSON object of key to value (numbers, strings and booleans). A missing or unreadable file is
// a failed fetch. Answers come on the next frame.
class DesktopRemoteConfig : public RemoteConfig {
public:
    static constexpr const char* kFileName = "remote_config.json";

    Task<Unit> SetConfigSettingsAsync(const ConfigSettings& settings) override;
    Task<Unit> SetDefaultsAsync(const std::map<std::string, ConfigDefault>& defaults) override;
    Task<Unit> FetchAsync(double cacheExpirationSeconds) override;
    Task<bool> ActivateAsync() override;
    ConfigValue GetValue(const std::string& key) const override { return state_->store.Get(key); }

private:
    struct State {
        ConfigStore store;
        ConfigSettings settings;
        std::optional<double> lastFetch;  // unscaled engine seconds
    };
    // Shared with answers on their way.
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace sdk
