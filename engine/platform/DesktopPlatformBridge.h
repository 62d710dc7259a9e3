#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/platform/PlatformBridge.h"

struct _SDL_GameController;

namespace engine {

// The bridge on a Linux desktop:
// - secure device id: derived from /etc/machine-id with an app-specific keyed hash, so the
//   machine's own id never leaves the process; engine device id: a random id kept in the data
//   folder ("device_id");
// - vibration: the rumble of the first connected game controller that has one (SDL); the
//   permission is always granted, and without such a controller there is no vibrator;
// - sharing puts the text on the clipboard; addresses open in the browser through SDL, no
//   shell: http and https addresses, and the game's own pages ("game-page:NAME.html", a file
//   in the asset folder's "pages" folder) as file addresses; the store page address comes from
//   the settings;
// - language from the user's locale; clocks from the system; low-memory notices from SDL;
//   the refresh rate of the first display (60 Hz when the display does not say).
class DesktopPlatformBridge : public PlatformBridge {
public:
    struct Options {
        std::string machineIdPath = "/etc/machine-id";
        // Folder of the "device_id" file; empty: the data folder.
        std::string deviceIdFolder;
        // Opens a checked address; default SDL_OpenURL. Tests record instead.
        std::function<bool(const std::string&)> launchUrl;
    };

    DesktopPlatformBridge();
    explicit DesktopPlatformBridge(Options options);
    ~DesktopPlatformBridge() override;

    std::string GetSecureDeviceId() override;
    std::string GetEngineDeviceId() override;
    bool IsPermissionGranted(const std::string& permission) override;
    bool HasVibrator() override;
    void Vibrate(std::int64_t milliseconds) override;
    void ShareText(const std::string& text, const std::string& chooserTitle) override;
    bool OpenUrl(const std::string& url) override;
    std::string GetPackageIdentifier() override;
    bool OpenStorePage() override;
    SystemLanguage GetSystemLanguage() override;
    std::int64_t UtcNowUnixSeconds() override;
    LocalDateTime ToLocalTime(std::int64_t unixSeconds) override;
    RefreshRate GetDisplayRefreshRate() override;

    // True for an absolute http or https address with a host and no spaces or control characters.
    static bool IsWebAddress(const std::string& url);
    // What the browser is given for an address: the address itself for a web address, the
    // file address of an installed page of the game for "game-page:NAME.html" (a name of
    // lower-case letters, digits and hyphens), empty for anything else.
    static std::string BrowserAddress(const std::string& url);
    static constexpr const char* kGamePagePrefix = "game-page:";

private:
    _SDL_GameController* FindRumbleController();

    Options options_;
    std::optional<std::string> engineDeviceId_;
    _SDL_GameController* controller_ = nullptr;
    bool controllerSubsystem_ = false;
};

}  // namespace engine
