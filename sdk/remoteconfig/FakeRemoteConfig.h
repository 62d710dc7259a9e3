#pragma once
#include <map>
#include <memory>
#include <string>

#include "sdk/common/ScriptedAnswer.h"
#include "sdk/remoteconfig/ConfigStore.h"
#include "sdk/remoteconfig/RemoteConfig.h"

namespace sdk {

// Remote configuration for tests: a fetch answers as scripted and, on success, brings
// remoteValues; settings, defaults and calls are recorded.
class FakeRemoteConfig : public RemoteConfig {
public:
    std::map<std::string, std::string> remoteValues;
    ScriptedAnswer fetchAnswer;
    ScriptedAnswer activateAnswer;

    ConfigSettings settings;
    std::map<std::string, ConfigDefault> defaults;
    int settingsCalls = 0;
    int defaultsCalls = 0;
    std::vector<double> fetches;  // cache expirations asked for
    int activations = 0;

    Task<Unit> SetConfigSettingsAsync(const ConfigSettings& s) override;
    Task<Unit> SetDefaultsAsync(const std::map<std::string, ConfigDefault>& d) override;
    Task<Unit> FetchAsync(double cacheExpirationSeconds) override;
    Task<bool> ActivateAsync() override;
    ConfigValue GetValue(const std::string& key) const override { return store_->Get(key); }

private:
    std::shared_ptr<ConfigStore> store_ = std::make_shared<ConfigStore>();
};

}  // namespace sdk
