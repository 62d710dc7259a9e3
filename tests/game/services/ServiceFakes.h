#pragma once
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/platform/AppSettings.h"
#include "engine/platform/FakePlatformBridge.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/progression/SaveManager.h"
#include "sdk/ads/FakeMobileAds.h"
#include "sdk/analytics/FakeAnalytics.h"
#include "sdk/attribution/FakeAttribution.h"
#include "sdk/common/ScopedService.h"
#include "sdk/consent/FakeConsentInformation.h"
#include "sdk/crash/FakeCrashReports.h"
#include "sdk/database/FakeRealtimeDatabase.h"
#include "sdk/mediation/FakeAdMediation.h"
#include "sdk/remoteconfig/FakeRemoteConfig.h"
#include "sdk/review/FakeReviewClient.h"
#include "sdk/supportdesk/FakeSupportDesk.h"
#include "tests/support/LogCapture.h"

// The build settings the service tests run with: every value a test may look for in the log.
inline nlohmann::json TestServiceSettings() {
    return {
        {"ads", {{"interstitialUnitId", "test-interstitial"},
                 {"testDeviceAdvertisingIds", {"test-device-1"}},
                 {"mediationPlatformName", "test-mediation"}}},
        {"share", {{"testLink", "https://example.test/eggfield"}}},
        {"supportDesk", {{"platformId", "test-platform"}, {"domain", "support.example.test"},
                         {"apiKey", "0123456789abcdef0123456789abcdef"}}},
        {"cloudSave", {{"host", ""}, {"appId", "eggplay"}, {"apiKey", ""}}},
    };
}

// Every outside service as its recording fake, the device as a fake bridge, test settings and a
// fresh data folder, for as long as it lives. Analytics is optional: the run's scene brings its
// own recorder.
class ServiceFakes {
public:
    explicit ServiceFakes(const char* suite, bool withAnalytics = true) {
        static int counter = 0;
        dataDir = (std::filesystem::path(EGGFIELD_TEST_BINARY_DIR) / "test-data" / "services" /
                   (std::string(suite) + "-" + std::to_string(::getpid()) + "-" + std::to_string(++counter)))
                      .string();
        std::filesystem::remove_all(dataDir);
        engine::DataFolder::SetPath(dataDir);
        engine::PlayerPrefs::Reload();
        game::SaveManager::ResetFilePathForTests();
        engine::AppSettings::SetCurrent(engine::AppSettings(TestServiceSettings()));
        if (withAnalytics) sdk::Analytics::SetCurrent(&analytics);
    }
    ~ServiceFakes() {
        sdk::Analytics::SetCurrent(nullptr);
        engine::AppSettings::Reload();
    }
    ServiceFakes(const ServiceFakes&) = delete;

    std::string dataDir;
    engine::FakePlatformBridge bridge;
    sdk::FakeAnalytics analytics;
    sdk::FakeCrashReports crash;
    sdk::FakeRemoteConfig remoteConfig;
    sdk::FakeConsentInformation consent;
    sdk::FakeMobileAds mobileAds;
    sdk::FakeAdMediation mediation;
    sdk::FakeAttribution attribution;
    sdk::FakeReviewClient review;
    sdk::FakeSupportDesk supportDesk;
    sdk::FakeRealtimeDatabase database;

    // Named events as analytics received them.
    int EventCount(const std::string& name) const {
        int n = 0;
        for (const auto& e : analytics.events) n += e.name == name;
        return n;
    }

private:
    engine::FakePlatformBridge::ScopedCurrent bridgeSlot{bridge};
    sdk::ScopedService<sdk::CrashReports> crashSlot{crash};
    sdk::ScopedService<sdk::RemoteConfig> remoteConfigSlot{remoteConfig};
    sdk::ScopedService<sdk::ConsentInformation> consentSlot{consent};
    sdk::ScopedService<sdk::MobileAds> mobileAdsSlot{mobileAds};
    sdk::ScopedService<sdk::AdMediation> mediationSlot{mediation};
    sdk::ScopedService<sdk::Attribution> attributionSlot{attribution};
    sdk::ScopedService<sdk::ReviewClient> reviewSlot{review};
    sdk::ScopedService<sdk::SupportDesk> supportDeskSlot{supportDesk};
    sdk::ScopedService<sdk::RealtimeDatabase> databaseSlot{database};
};

// A small scene of service components on the fakes, stepped at 1/60 s.
class ServicesTest : public ::testing::Test {
protected:
    explicit ServicesTest(const char* suite = "services") : fakes(suite) {}

    // A fresh engine with a fresh scene: what an earlier Load built is gone.
    void Load(const std::function<void(engine::Scene&)>& builder) {
        engine.reset();
        engine = std::make_unique<engine::Engine>();
        engine->LoadScene(builder);
        Frame();
    }
    void Frame() { engine->Step(1.0 / 60); }
    void Run(double seconds) { engine->RunSeconds(seconds); }
    // Lines of the log that begin with "[caller] ".
    std::vector<std::string> Lines(const std::string& caller) const {
        std::vector<std::string> out;
        const std::string prefix = "[" + caller + "] ";
        for (const auto& l : log.lines)
            if (l.text.rfind(prefix, 0) == 0) out.push_back(l.text.substr(prefix.size()));
        return out;
    }
    int LineCount(const std::string& text) const {
        int n = 0;
        for (const auto& l : log.lines) n += l.text.find(text) != std::string::npos;
        return n;
    }

    ServiceFakes fakes;
    testsupport::LogCapture log;
    std::unique_ptr<engine::Engine> engine;
};
