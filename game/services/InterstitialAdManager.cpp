/*
 * Loads and shows interstitials of one ad unit and keeps a minimum pause between them that also
 * holds across restarts. Start restores the time of the last ad and subscribes to the mediation
 * events; the first load follows SDK initialization, later ones follow a closed or failed display
 * or an attempt that found no ad ready. Callers go through TryShowInterstitial and wait for
 * OnAdClosed, raised at once when nothing is shown and otherwise by the hidden or display-failed
 * event. isAdLoading spans the time from a load request to its loaded or failed event and blocks a
 * second request.
 */
#include "game/services/InterstitialAdManager.h"

#include <charconv>
#include <cstdio>

#include "engine/core/Singleton.h"
#include "engine/core/Time.h"
#include "engine/platform/AppSettings.h"
#include "engine/platform/PlatformBridge.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/text/NumberFormat.h"
#include "game/base/CustomLogger.h"
#include "sdk/analytics/Analytics.h"
#include "sdk/mediation/AdMediation.h"

namespace game {

namespace {
constexpr const char* kCaller = "InterstitialAdManager";

// These events bypass the telemetry gate.
void Send(const char* eventName) { sdk::Analytics::Current().LogEvent(eventName); }

// Returns 0 unless the whole text is a number that fits 64 bits; LoadLastAdShownTime takes 0 as no
// stored time. from_chars stops at the first foreign character without an error, hence the check
// against the end: "12x" gives 0, not 12.
std::int64_t ParseUnixTime(const std::string& text) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end ? value : 0;
}

std::string ClockText(const engine::LocalDateTime& t) {
    // The usual "hh:mm:ss" needs 9 bytes with its terminator; snprintf would cut anything longer
    // than the buffer.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour, t.minute, t.second);
    return buf;
}
}  // namespace

void InterstitialAdManager::Awake() {
    interstitialAdUnitId = engine::AppSettings::Current().GetString("ads.interstitialUnitId");
    engine::ClaimSingleton(Instance, this);
}

void InterstitialAdManager::Start() {
    isAdLoading = false;
    // Restored before the handlers are attached, so the pause is known before an ad can be loaded.
    LoadLastAdShownTime();
    sdk::AdMediation& ads = sdk::AdMediation::Current();
    // Tied to this component: a handler is skipped once it is destroyed, and removed with it.
    adEvents.push_back(ads.onInterstitialLoaded().Subscribe(
        this, [this](const std::string& unit, const sdk::AdInfo&) { OnLoaded(unit); }));
    adEvents.push_back(ads.onInterstitialLoadFailed().Subscribe(
        this, [this](const std::string& unit, const sdk::AdErrorInfo& error) { OnLoadFailed(unit, error); }));
    adEvents.push_back(ads.onInterstitialDisplayed().Subscribe(
        this, [this](const std::string& unit, const sdk::AdInfo&) { OnDisplayed(unit); }));
    adEvents.push_back(ads.onInterstitialClicked().Subscribe(
        this, [this](const std::string& unit, const sdk::AdInfo&) { OnClicked(unit); }));
    adEvents.push_back(ads.onInterstitialHidden().Subscribe(
        this, [this](const std::string& unit, const sdk::AdInfo&) { OnHidden(unit); }));
    adEvents.push_back(ads.onInterstitialDisplayFailed().Subscribe(
        this, [this](const std::string& unit, const sdk::AdErrorInfo& error, const sdk::AdInfo&) {
            OnDisplayFailed(unit, error.ToString());
        }));
    // Start requests no ad itself; the first load waits for this event.
    adEvents.push_back(ads.onSdkInitialized().Subscribe(this, [this] {
        CustomLogger::Log(kCaller, "Ad mediation SDK initialized; loading the first interstitial.");
        LoadInterstitial();
    }));
}

std::int64_t InterstitialAdManager::GetCurrentUnixTimestamp() const {
    return engine::PlatformBridge::Current().UtcNowUnixSeconds();
}

float InterstitialAdManager::GetSecondsSinceLastAd() const {
    // Subtracted as 64-bit integers and only then turned into a float. Present-day Unix times as
    // floats lie 128 s apart, whereas the difference stays exact up to 16,777,216 s, about 194
    // days.
    const float seconds = static_cast<float>(GetCurrentUnixTimestamp() - lastAdShownUnixTime);
    CustomLogger::Log(kCaller, "GetSecondsSinceLastAd: " + engine::NumberFormat::General(seconds));
    return seconds;
}

void InterstitialAdManager::LoadLastAdShownTime() {
    std::int64_t last = ParseUnixTime(engine::PlayerPrefs::GetString(LastAdTimeKey, "0"));
    const std::int64_t now = GetCurrentUnixTimestamp();
    CustomLogger::Log(kCaller, "Loaded lastAdUnix=" + std::to_string(last) + ", deviceUnix=" + std::to_string(now));
    // A fresh install, or a clock set back: the pause starts now.
    if (last == 0 || last > now) {
        last = now;
        engine::PlayerPrefs::SetString(LastAdTimeKey, std::to_string(last));
        engine::PlayerPrefs::Save();
        CustomLogger::Log(kCaller, "Set or corrected last ad time to current time.");
    }
    lastAdShownUnixTime = last;
    // Moves the stored moment onto the engine's clock, where it may be negative: with last 1000,
    // now 1600 and an engine time of 5 s it becomes -595, ten minutes before now.
    lastAdShownTime = engine::Time::time() - static_cast<float>(now - last);
    CustomLogger::Log(kCaller, "Reconstructed lastAdShownTime: " + engine::NumberFormat::General(lastAdShownTime));
}

// The local clock time is for the log line only; what is stored is the Unix number. It is saved at
// once, so that the pause survives the app being closed during the ad.
void InterstitialAdManager::SaveLastAdShownTime() {
    const engine::LocalDateTime local = engine::PlatformBridge::Current().ToLocalTime(lastAdShownUnixTime);
    CustomLogger::Log(kCaller, "Saving lastAdUnix=" + std::to_string(lastAdShownUnixTime) + " (" + ClockText(local) + ")");
    engine::PlayerPrefs::SetString(LastAdTimeKey, std::to_string(lastAdShownUnixTime));
    engine::PlayerPrefs::Save();
}

bool InterstitialAdManager::IsReady() const {
    return sdk::AdMediation::Current().IsInterstitialReady(interstitialAdUnitId);
}

void InterstitialAdManager::LoadInterstitial() {
    if (IsReady()) {
        CustomLogger::Log(kCaller, "Interstitial ad is already loaded.");
        return;
    }
    if (isAdLoading) {
        CustomLogger::Log(kCaller, "Interstitial ad is already loading.");
        return;
    }
    // Set before the request goes out. If the answer came during the call and the flag were set
    // afterwards, it would stay true and block later loads.
    isAdLoading = true;
    CustomLogger::Log(kCaller, "Loading interstitial ad...");
    Send("load_ad");
    sdk::AdMediation::Current().LoadInterstitial(interstitialAdUnitId);
}

void InterstitialAdManager::TryShowInterstitial() {
    const bool ready = IsReady();
    const float seconds = GetSecondsSinceLastAd();
    // The limit itself counts as enough: with a minimum of 60, an attempt at 59 s is skipped and
    // one at 60 s goes ahead.
    if (seconds >= minNoAdTime) {
        if (ready) {
            sdk::AdMediation::Current().ShowInterstitial(interstitialAdUnitId);
            // The pause counts from the request to show, not from the moment the ad closes.
            lastAdShownUnixTime = GetCurrentUnixTimestamp();
            SaveLastAdShownTime();
            CustomLogger::Log(kCaller, "Showing interstitial ad...");
            // OnAdClosed follows from the hidden or display-failed event.
        } else {
            CustomLogger::Log(kCaller, "Interstitial ad not ready yet, reloading...");
            Send("interstitial_failed");
            // Nothing will be displayed, so no hidden event follows; raising here lets the caller
            // go on without waiting for the reload.
            OnAdClosed.Raise();
            LoadInterstitial();
        }
        return;
    }
    CustomLogger::Log(kCaller, "Minimum no-ad time not yet reached.");
    Send("interstitial_skipped_ad_time");
    OnAdClosed.Raise();
    // An ad that is already loaded is kept for a later attempt.
    if (!ready) LoadInterstitial();
}

void InterstitialAdManager::OnLoaded(const std::string& unit) {
    CustomLogger::Log(kCaller, "Interstitial ad loaded for " + unit);
    isAdLoading = false;
}

void InterstitialAdManager::OnLoadFailed(const std::string& unit, const sdk::AdErrorInfo& error) {
    CustomLogger::Log(kCaller, "Interstitial ad failed to load for " + unit + " with error: " + error.ToString());
    // A failed load is not repeated here. The next TryShowInterstitial finds no ad ready and asks
    // again.
    isAdLoading = false;
}

void InterstitialAdManager::OnDisplayed(const std::string& unit) {
    CustomLogger::Log(kCaller, "Interstitial ad displayed for " + unit);
    // Updates the engine-clock time only. The Unix time that the pause is measured from was set in
    // TryShowInterstitial.
    lastAdShownTime = engine::Time::time();
}

void InterstitialAdManager::OnClicked(const std::string& unit) {
    CustomLogger::Log(kCaller, "Interstitial ad clicked for " + unit);
}

void InterstitialAdManager::OnHidden(const std::string& unit) {
    CustomLogger::Log(kCaller, "Interstitial ad hidden for " + unit);
    // The next ad is requested first, so its load is under way before the listeners resume.
    LoadInterstitial();
    OnAdClosed.Raise();
}

// Ends like OnHidden, so a caller waiting for OnAdClosed goes on although no ad appeared.
void InterstitialAdManager::OnDisplayFailed(const std::string& unit, const std::string& error) {
    CustomLogger::Log(kCaller, "Interstitial ad failed to display for " + unit + " with error: " + error);
    LoadInterstitial();
    OnAdClosed.Raise();
}

}  // namespace game
