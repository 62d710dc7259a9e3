/*
 * Records each request and lets scripted answers settle the tasks. Successful answers go through a
 * real ConfigStore, so fetched values become readable only after an activation, as in the desktop
 * service.
 */
#include "sdk/remoteconfig/FakeRemoteConfig.h"

namespace sdk {

Task<Unit> FakeRemoteConfig::SetConfigSettingsAsync(const ConfigSettings& s) {
    ++settingsCalls;
    settings = s;
    return Task<Unit>::FromResult({});
}

Task<Unit> FakeRemoteConfig::SetDefaultsAsync(const std::map<std::string, ConfigDefault>& d) {
    ++defaultsCalls;
    defaults = d;
    store_->SetDefaults(d);
    return Task<Unit>::FromResult({});
}

Task<Unit> FakeRemoteConfig::FetchAsync(double cacheExpirationSeconds) {
    fetches.push_back(cacheExpirationSeconds);
    Task<Unit> task;
    // remoteValues is copied now, so changing it while an answer is pending affects only later
    // fetches. The store is shared so that a late answer can still use it.
    fetchAnswer.Deliver(
        [task, store = store_, values = remoteValues]() mutable {
            store->SetFetched(values);
            task.SetResult({});
        },
        [task](int, const std::string& message) mutable { task.SetError(message); });
    return task;
}

Task<bool> FakeRemoteConfig::ActivateAsync() {
    ++activations;
    Task<bool> task;
    activateAnswer.Deliver([task, store = store_]() mutable { task.SetResult(store->Activate()); },
                           [task](int, const std::string& message) mutable { task.SetError(message); });
    return task;
}

}  // namespace sdk
