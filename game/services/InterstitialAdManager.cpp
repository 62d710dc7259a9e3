#include "game/services/InterstitialAdManager.h"

#include <string>

#include "engine/core/Singleton.h"
#include "engine/platform/PlatformBridge.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/core/CustomLogger.h"
#include "game/services/GameTelemetryController.h"

namespace game {

namespace {
constexpr const char* kCaller = "InterstitialAdManager";

std::int64_t Now() { return engine::PlatformBridge::Current().UtcNowUnixSeconds(); }

void Send(const char* eventName) {
    if (GameTelemetryController::Instance) GameTelemetryController::Instance->LogEvent(eventName, {});
}
}  // namespace

void InterstitialAdManager::Awake() { engine::ClaimSingleton(Instance, this); }

void InterstitialAdManager::Start() {
    isAdLoading = false;
    LoadLastAdShownTime();
}

void InterstitialAdManager::LoadLastAdShownTime() {
    std::int64_t last = 0;
    try {
        last = std::stoll(engine::PlayerPrefs::GetString(LastAdTimeKey, "0"));
    } catch (...) {
        last = 0;
    }
    const std::int64_t now = Now();
    CustomLogger::Log(kCaller, "Loaded lastAdUnix=" + std::to_string(last) + ", deviceUnix=" + std::to_string(now));
    if (last == 0 || last > now) {
        last = now;
        engine::PlayerPrefs::SetString(LastAdTimeKey, std::to_string(last));
        engine::PlayerPrefs::Save();
        CustomLogger::Log(kCaller, "Set or corrected last ad time to current time.");
    }
    lastAdShownUnixTime = last;
}

void InterstitialAdManager::SaveLastAdShownTime() {
    CustomLogger::Log(kCaller, "Saving lastAdUnix=" + std::to_string(lastAdShownUnixTime));
    engine::PlayerPrefs::SetString(LastAdTimeKey, std::to_string(lastAdShownUnixTime));
    engine::PlayerPrefs::Save();
}

std::int64_t InterstitialAdManager::GetSecondsSinceLastAd() const { return Now() - lastAdShownUnixTime; }

void InterstitialAdManager::LoadInterstitial() {
    if (provider && provider->IsInterstitialReady()) {
        CustomLogger::Log(kCaller, "Interstitial ad is already loaded.");
        return;
    }
    if (isAdLoading) {
        CustomLogger::Log(kCaller, "Interstitial ad is already loading.");
        return;
    }
    if (!provider) return;
    isAdLoading = true;
    CustomLogger::Log(kCaller, "Loading interstitial ad...");
    Send("load_ad");
    provider->LoadInterstitial();
    if (provider->IsInterstitialReady()) isAdLoading = false;
}

void InterstitialAdManager::TryShowInterstitial() {
    const bool ready = provider && provider->IsInterstitialReady();
    if (GetSecondsSinceLastAd() >= static_cast<std::int64_t>(minNoAdTime)) {
        if (ready) {
            lastAdShownUnixTime = Now();
            SaveLastAdShownTime();
            CustomLogger::Log(kCaller, "Showing interstitial ad...");
            provider->ShowInterstitial();
        } else {
            CustomLogger::Log(kCaller, "Interstitial ad not ready yet, reloading...");
            Send("interstitial_failed");
            OnAdClosed.Raise();
            LoadInterstitial();
        }
    } else {
        CustomLogger::Log(kCaller, "Minimum no-ad time not yet reached.");
        Send("interstitial_skipped_ad_time");
        OnAdClosed.Raise();
        if (!ready) LoadInterstitial();
    }
}

void InterstitialAdManager::OnInterstitialHidden() {
    CustomLogger::Log(kCaller, "Interstitial ad hidden.");
    isAdLoading = false;
    LoadInterstitial();
    OnAdClosed.Raise();
}

void InterstitialAdManager::OnInterstitialDisplayFailed() {
    CustomLogger::Log(kCaller, "Interstitial ad failed to display.");
    isAdLoading = false;
    LoadInterstitial();
    OnAdClosed.Raise();
}

}  // namespace game
