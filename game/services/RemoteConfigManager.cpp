#include "game/services/RemoteConfigManager.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/core/Singleton.h"
#include "game/base/CustomLogger.h"
#include "game/services/InterstitialAdManager.h"
#include "game/services/LogText.h"

namespace game {

namespace {
constexpr const char* kCaller = "RemoteConfigManager";

// A number read from the service, truncated toward zero. A value outside the 32-bit range (or not
// finite) has no integer form; it fails like text that is not a number.
int TruncatedInt(double value, const char* key) {
    const double t = std::trunc(value);
    if (!std::isfinite(t) || t < static_cast<double>(std::numeric_limits<int>::min()) ||
        t > static_cast<double>(std::numeric_limits<int>::max()))
        throw std::out_of_range(std::string("The value of '") + key + "' is not a 32-bit whole number.");
    return static_cast<int>(t);
}

// A pause between ads in seconds: finite (as the float it is kept in) and not negative, else it
// fails like the counts do.
double PauseSeconds(double value, const char* key) {
    if (!std::isfinite(value) || value < 0.0 || value > static_cast<double>(std::numeric_limits<float>::max()))
        throw std::out_of_range(std::string("The value of '") + key + "' is not a pause of 0 seconds or more.");
    return value;
}
}  // namespace

void RemoteConfigManager::Awake() {
    if (!engine::ClaimSingleton(Instance, this)) return;
    sdk::RemoteConfig& config = sdk::RemoteConfig::Current();
    sdk::ConfigSettings settings;
    settings.fetchTimeoutInMilliseconds = 5000;
    settings.minimumFetchIntervalInMilliseconds = 0;
    // Neither registration is waited for: both are in place before the start-up's fetch answers.
    config.SetConfigSettingsAsync(settings);
    config.SetDefaultsAsync(defaults);
}

sdk::Task<sdk::Unit> RemoteConfigManager::FetchAndActivateRemoteConfig() {
    sdk::Task<sdk::Unit> done;
    StartCoroutine(FetchRoutine(done));
    return done;
}

engine::Routine RemoteConfigManager::FetchRoutine(sdk::Task<sdk::Unit> done) {
    sdk::RemoteConfig& config = sdk::RemoteConfig::Current();
    // Expiration 0: every start asks the service, whatever it answered last time.
    const auto fetch = co_await config.FetchAsync(0.0);
    bool failed = fetch.IsFaulted();
    std::string error = fetch.Error();
    if (!failed) {
        // Whether anything new became active does not matter; a failure to activate does.
        const auto activation = co_await config.ActivateAsync();
        failed = activation.IsFaulted();
        error = activation.Error();
    }
    if (!failed) {
        try {
            CustomLogger::Log(kCaller, "Remote Config fetched and activated.");
            const double minNoAdTime = PauseSeconds(config.GetValue(MinNoAdTimeKey).DoubleValue(), MinNoAdTimeKey);
            CustomLogger::Log(kCaller, "Fetched minNoAdTime: " + logtext::Number(minNoAdTime));
            ratingPrompt1 = TruncatedInt(config.GetValue(RatingPrompt1Key).DoubleValue(), RatingPrompt1Key);
            ratingPrompt2 = TruncatedInt(config.GetValue(RatingPrompt2Key).DoubleValue(), RatingPrompt2Key);
            ratingPrompt3 = TruncatedInt(config.GetValue(RatingPrompt3Key).DoubleValue(), RatingPrompt3Key);
            shareLink = config.GetValue(ShareLinkKey).StringValue();
            if (InterstitialAdManager* ads = InterstitialAdManager::Instance.get()) {
                ads->minNoAdTime = static_cast<float>(minNoAdTime);
                CustomLogger::Log(kCaller, "minNoAdTime updated in InterstitialAdManager.");
            }
        } catch (const std::exception& e) {
            failed = true;
            error = e.what();
        }
    }
    if (failed) CustomLogger::Log(kCaller, "Error fetching remote config: " + error);
    done.SetResult({});
}

}  // namespace game
