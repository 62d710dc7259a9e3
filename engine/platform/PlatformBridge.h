#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Event.h"
#include "engine/platform/LocalDateTime.h"
#include "engine/platform/RefreshRate.h"
#include "engine/platform/SystemLanguage.h"

namespace engine {

// What the game asks of the device: its identity, vibration, sharing, web addresses and the
// store page, its language and clocks, memory warnings and the display's refresh rate. The
// desktop form serves by default; tests put a FakePlatformBridge in its place. Main thread only.
class PlatformBridge {
public:
    static constexpr const char* kVibratePermission = "android.permission.VIBRATE";

    virtual ~PlatformBridge() = default;

    // The bridge in use: the one set with SetCurrent, else the desktop form.
    static PlatformBridge& Current();
    // nullptr returns to the desktop form. The caller keeps the bridge alive while it is set.
    static void SetCurrent(PlatformBridge* bridge);

    // The device's own secure id; throws std::runtime_error when it cannot be read.
    virtual std::string GetSecureDeviceId() = 0;
    // The engine's own identifier of this install: always answers, stays the same across starts.
    virtual std::string GetEngineDeviceId() = 0;

    // Whether the user has granted a permission ("android.permission.VIBRATE").
    virtual bool IsPermissionGranted(const std::string& permission) = 0;
    // Whether there is something that can vibrate ("vibrator" service).
    virtual bool HasVibrator() = 0;
    // Starts a pulse and returns at once; nothing happens without a vibrator.
    virtual void Vibrate(std::int64_t milliseconds) = 0;

    // Offers text to other apps; throws std::runtime_error when that is not possible.
    virtual void ShareText(const std::string& text, const std::string& chooserTitle) = 0;
    // Opens an http or https address with the system; false when refused or it failed.
    virtual bool OpenUrl(const std::string& url) = 0;
    // The app's package identifier.
    virtual std::string GetPackageIdentifier() = 0;
    // Opens the store's page of this app; false when refused or it failed.
    virtual bool OpenStorePage() = 0;

    virtual SystemLanguage GetSystemLanguage() = 0;

    // Wall-clock time in whole seconds since 1970 (UTC).
    virtual std::int64_t UtcNowUnixSeconds() = 0;
    // That instant on the device's clock face.
    virtual LocalDateTime ToLocalTime(std::int64_t unixSeconds) = 0;
    LocalDateTime LocalNow() { return ToLocalTime(UtcNowUnixSeconds()); }

    virtual RefreshRate GetDisplayRefreshRate() = 0;

    // Raised on the main thread when the system warns that memory runs low.
    Event<>& lowMemory() { return lowMemory_; }

private:
    Event<> lowMemory_;
};

}  // namespace engine
