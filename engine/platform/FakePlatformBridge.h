#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/PlatformBridge.h"

namespace engine {

// A bridge for tests: every answer is a field the test sets, every request is recorded.
// Install it with PlatformBridge::SetCurrent(&fake) (ScopedCurrent does both ways).
class FakePlatformBridge : public PlatformBridge {
public:
    // Answers.
    std::optional<std::string> secureDeviceId = "0123456789abcdef";  // nullopt: reading it throws
    std::string secureDeviceIdError = "secure id unavailable";
    std::string engineDeviceId = "fedcba98765432100123456789abcdef";
    bool vibratePermissionGranted = true;
    bool hasVibrator = true;
    std::optional<std::string> shareError;  // set: ShareText throws with it
    bool openUrlSucceeds = true;
    std::string packageIdentifier = "com.example.test";
    std::string storePageAddress = "https://store.example/details?id=";
    SystemLanguage systemLanguage = SystemLanguage::English;
    std::int64_t utcNow = 1700000000;       // advance it to move the clock
    int utcOffsetSeconds = 0;               // the device's time zone
    RefreshRate refreshRate{60, 1};

    // Records.
    struct Share {
        std::string text;
        std::string chooserTitle;
    };
    std::vector<std::string> permissionQueries;
    std::vector<std::int64_t> vibrations;
    std::vector<Share> shares;
    std::vector<std::string> openedUrls;   // addresses that were opened
    std::vector<std::string> refusedUrls;  // addresses that were not web addresses

    void RaiseLowMemory() { lowMemory().Raise(); }

    std::string GetSecureDeviceId() override;
    std::string GetEngineDeviceId() override { return engineDeviceId; }
    bool IsPermissionGranted(const std::string& permission) override;
    bool HasVibrator() override { return hasVibrator; }
    void Vibrate(std::int64_t milliseconds) override;
    void ShareText(const std::string& text, const std::string& chooserTitle) override;
    bool OpenUrl(const std::string& url) override;
    std::string GetPackageIdentifier() override { return packageIdentifier; }
    bool OpenStorePage() override { return OpenUrl(storePageAddress + packageIdentifier); }
    SystemLanguage GetSystemLanguage() override { return systemLanguage; }
    std::int64_t UtcNowUnixSeconds() override { return utcNow; }
    LocalDateTime ToLocalTime(std::int64_t unixSeconds) override;
    RefreshRate GetDisplayRefreshRate() override { return refreshRate; }

    // Installs a bridge for one scope.
    class ScopedCurrent {
    public:
        explicit ScopedCurrent(PlatformBridge& bridge) { PlatformBridge::SetCurrent(&bridge); }
        ~ScopedCurrent() { PlatformBridge::SetCurrent(nullptr); }
        ScopedCurrent(const ScopedCurrent&) = delete;
        ScopedCurrent& operator=(const ScopedCurrent&) = delete;
    };
};

}  // namespace engine
