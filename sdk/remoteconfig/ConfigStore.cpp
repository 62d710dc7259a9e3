/*
 * Holds configuration text in three stages: a fetch waits in fetched_ until Activate moves it to
 * active_, and Get prefers active_ over defaults_.
 */
#include "sdk/remoteconfig/ConfigStore.h"

namespace sdk {

void ConfigStore::SetDefaults(const std::map<std::string, ConfigDefault>& defaults) {
    defaults_.clear();
    for (const auto& [key, value] : defaults) defaults_[key] = RemoteConfig::DefaultText(value);
}

bool ConfigStore::Activate() {
    if (!fetched_) return false;
    // Replaces the whole active set, so a key absent from the new fetch falls back to its default.
    active_ = std::move(*fetched_);
    fetched_.reset();
    return true;
}

ConfigValue ConfigStore::Get(const std::string& key) const {
    if (auto it = active_.find(key); it != active_.end()) return {it->second, ValueSource::Remote};
    if (auto it = defaults_.find(key); it != defaults_.end()) return {it->second, ValueSource::Default};
    return {};
}

}  // namespace sdk
