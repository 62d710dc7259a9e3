/*
 * Fetches by reading a local file in a step posted to MainThread, then leaves the values in the
 * store until an activation, posted the same way, makes them readable. Settings and defaults are
 * stored at once, within the call. The posted steps hold state_ rather than this object, so they
 * can still answer after it is destroyed.
 */
#include "sdk/remoteconfig/DesktopRemoteConfig.h"

#include <variant>

#include <nlohmann/json.hpp>

#include "engine/core/Time.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "engine/storage/JsonText.h"
#include "sdk/common/MainThread.h"

namespace sdk {

namespace {

// The file's values as text; an error text when it cannot be used.
std::variant<std::map<std::string, std::string>, std::string> ReadValues() {
    const std::string path = engine::DataFolder::Combine(DesktopRemoteConfig::kFileName);
    auto text = engine::Files::ReadAllText(path);
    if (!text) return std::string("no remote configuration (") + DesktopRemoteConfig::kFileName + " not found)";
    auto j = engine::JsonText::Parse(*text);
    if (!j || !j->is_object()) {
        // Kept aside, so that every later start does not fail on it again.
        const auto kept = engine::Files::KeepAside(path);
        return std::string(DesktopRemoteConfig::kFileName) + " is not a readable JSON object" +
               (kept ? " (kept as " + *kept + ")" : "");
    }
    std::map<std::string, std::string> values;
    for (auto it = j->begin(); it != j->end(); ++it) {
        // Strings are stored without their quotes and other values as JSON text, so 3 becomes "3"
        // and true becomes "true", the forms ConfigValue parses.
        values[it.key()] = it->is_string() ? it->get<std::string>() : it->dump();
    }
    return values;
}

}  // namespace

Task<Unit> DesktopRemoteConfig::SetConfigSettingsAsync(const ConfigSettings& settings) {
    state_->settings = settings;
    return Task<Unit>::FromResult({});
}

Task<Unit> DesktopRemoteConfig::SetDefaultsAsync(const std::map<std::string, ConfigDefault>& defaults) {
    state_->store.SetDefaults(defaults);
    return Task<Unit>::FromResult({});
}

Task<Unit> DesktopRemoteConfig::FetchAsync(double cacheExpirationSeconds) {
    Task<Unit> task;
    MainThread::Post([state = state_, task, cacheExpirationSeconds]() mutable {
        const double now = engine::Time::unscaledTimeAsDouble();
        // With an expiration of 60 and a last fetch at 100, a call at 150 succeeds without reading
        // the file, and one at 160 reads it again. An expiration of 0 reads it each time.
        if (state->lastFetch && now - *state->lastFetch < cacheExpirationSeconds) {
            task.SetResult({});  // still fresh: nothing to fetch
            return;
        }
        auto result = ReadValues();
        if (auto* error = std::get_if<std::string>(&result)) {
            task.SetError(*error);
            return;
        }
        state->store.SetFetched(std::move(std::get<0>(result)));
        // Set only after a successful read, so a failed fetch can be retried at once instead of
        // counting as fresh.
        state->lastFetch = now;
        task.SetResult({});
    });
    return task;
}

Task<bool> DesktopRemoteConfig::ActivateAsync() {
    Task<bool> task;
    MainThread::Post([state = state_, task]() mutable { task.SetResult(state->store.Activate()); });
    return task;
}

}  // namespace sdk
