/*
 * Answers platform calls from values set on the object and records the requests, without
 * vibrating, sharing or opening anything. Addresses pass the desktop bridge's own check, so a game
 * page must exist in the assets here too.
 */
#include "engine/platform/FakePlatformBridge.h"

#include <ctime>
#include <stdexcept>

#include "engine/platform/DesktopPlatformBridge.h"

namespace engine {

std::string FakePlatformBridge::GetSecureDeviceId() {
    if (!secureDeviceId) throw std::runtime_error(secureDeviceIdError);
    return *secureDeviceId;
}

// Records each query; permissions other than vibration are granted.
bool FakePlatformBridge::IsPermissionGranted(const std::string& permission) {
    permissionQueries.push_back(permission);
    return permission == kVibratePermission ? vibratePermissionGranted : true;
}

void FakePlatformBridge::Vibrate(std::int64_t milliseconds) {
    if (hasVibrator) vibrations.push_back(milliseconds);
}

void FakePlatformBridge::ShareText(const std::string& text, const std::string& chooserTitle) {
    if (shareError) throw std::runtime_error(*shareError);
    shares.push_back({text, chooserTitle});
}

bool FakePlatformBridge::OpenUrl(const std::string& url) {
    // The same rule as the desktop: only web addresses and the game's own pages leave the game.
    const std::string address = DesktopPlatformBridge::BrowserAddress(url);
    if (address.empty()) {
        refusedUrls.push_back(url);
        return false;
    }
    // A launch set to fail is recorded in neither list.
    if (!openUrlSucceeds) return false;
    openedUrls.push_back(address);
    return true;
}

LocalDateTime FakePlatformBridge::ToLocalTime(std::int64_t unixSeconds) {
    // Shifting first and converting as UTC keeps the machine's time zone out: time 0 with an
    // offset of 3600 gives hour 1.
    const std::time_t t = static_cast<std::time_t>(unixSeconds + utcOffsetSeconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

}  // namespace engine
