/*
 * Provides the platform services of a desktop through SDL, the system clock and the engine's file
 * helpers. Addresses to open, the store page included, go through OpenUrl, where BrowserAddress
 * decides what may be launched and in what form. The rumble controller and the engine device id
 * are looked for on first need and then kept in the object. The constructor gives SDL a pointer to
 * the object for low-memory events, and the destructor takes it back before it releases the
 * controller.
 */
#include "engine/platform/DesktopPlatformBridge.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <random>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/storage/Sha256.h"
#include "engine/platform/AppSettings.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "engine/storage/Resources.h"

namespace engine {

namespace {

// The key context of the app-specific device id: a fixed label, not a secret.
constexpr const char* kDeviceIdContext = "eggfield/device-id/v1";
constexpr const char* kDeviceIdFile = "device_id";

// Upper-case digits are refused, since isxdigit alone would let A to F through. The unsigned char
// parameter matters: isxdigit is undefined for negative values.
bool IsHex(const std::string& s, std::size_t length) {
    return s.size() == length &&
           std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isxdigit(c) && !std::isupper(c); });
}

std::string Trim(std::string s) {
    auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    s.erase(s.begin(), std::find_if(s.begin(), s.end(), notSpace));
    // base() of the reverse iterator points just past the last character to keep, so the erase
    // takes only the trailing space, such as a file's final newline.
    s.erase(std::find_if(s.rbegin(), s.rend(), notSpace).base(), s.end());
    return s;
}

int OnSdlEvent(void* self, SDL_Event* event) {
    if (event->type == SDL_APP_LOWMEMORY) {
        // Watches may run on the thread that pushed the event; the game hears of it on the main one.
        auto* bridge = static_cast<DesktopPlatformBridge*>(self);
        Engine::PostToMainThread([bridge] { bridge->lowMemory().Raise(); });
    }
    return 0;
}

}  // namespace

DesktopPlatformBridge::DesktopPlatformBridge() : DesktopPlatformBridge(Options{}) {}

DesktopPlatformBridge::DesktopPlatformBridge(Options options) : options_(std::move(options)) {
    SDL_AddEventWatch(&OnSdlEvent, this);
}

DesktopPlatformBridge::~DesktopPlatformBridge() {
    SDL_DelEventWatch(&OnSdlEvent, this);
    // Once SDL has shut its controller subsystem down, it has closed the controllers itself and
    // the kept handle is stale, so it is left alone.
    if (controller_ && SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_GameControllerClose(controller_);
    // SDL counts the starts of a subsystem; this gives back only the one made by
    // FindRumbleController.
    if (controllerSubsystem_ && SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Nothing random goes in, so the same machine id gives the same result on each call. Throws when
// the id cannot be read or is not 32 lower-case hexadecimal digits.
std::string DesktopPlatformBridge::GetSecureDeviceId() {
    auto text = Files::ReadAllText(options_.machineIdPath);
    if (!text) throw std::runtime_error("the machine id could not be read");
    const std::string machineId = Trim(*text);
    if (!IsHex(machineId, 32)) throw std::runtime_error("the machine id is not valid");
    // 64 bits as 16 hexadecimal digits, like a phone's secure id.
    return Sha256::HmacHex(machineId, kDeviceIdContext).substr(0, 16);
}

// Tries the id in memory, then the stored file, then makes a new one. A stored text that is not 32
// lower-case hexadecimal digits is overwritten by the new id.
std::string DesktopPlatformBridge::GetEngineDeviceId() {
    if (engineDeviceId_) return *engineDeviceId_;
    const std::string folder = options_.deviceIdFolder.empty() ? DataFolder::Path() : options_.deviceIdFolder;
    const std::string path = (std::filesystem::path(folder) / kDeviceIdFile).string();
    if (auto stored = Files::ReadAllText(path)) {
        const std::string id = Trim(*stored);
        if (IsHex(id, 32)) {
            engineDeviceId_ = id;
            return id;
        }
    }
    std::random_device random;
    std::string id;
    static constexpr char kDigits[] = "0123456789abcdef";
    // Four random bits choose each digit, so the 32 digits hold 128 bits.
    for (int i = 0; i < 32; ++i) id.push_back(kDigits[random() & 0x0f]);
    // Kept for this run even when the folder cannot be written.
    Files::WriteAllTextAtomic(path, id + "\n");
    engineDeviceId_ = id;
    return id;
}

bool DesktopPlatformBridge::IsPermissionGranted(const std::string&) { return true; }

// Returns an open controller that can rumble, or null. The kept one is checked on each call
// because it may have been unplugged; it is then closed and the connected ones are searched again.
// The caller must not close the result, which the object owns.
SDL_GameController* DesktopPlatformBridge::FindRumbleController() {
    if (controller_ && SDL_GameControllerGetAttached(controller_) && SDL_GameControllerHasRumble(controller_)) {
        return controller_;
    }
    if (controller_) {
        SDL_GameControllerClose(controller_);
        controller_ = nullptr;
    }
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return nullptr;
        controllerSubsystem_ = true;
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* c = SDL_GameControllerOpen(i);
        if (!c) continue;
        if (SDL_GameControllerHasRumble(c)) {
            controller_ = c;
            return c;
        }
        // Closed here because only the controller that is kept gets closed later.
        SDL_GameControllerClose(c);
    }
    return nullptr;
}

bool DesktopPlatformBridge::HasVibrator() { return FindRumbleController() != nullptr; }

void DesktopPlatformBridge::Vibrate(std::int64_t milliseconds) {
    if (milliseconds <= 0) return;
    SDL_GameController* c = FindRumbleController();
    if (!c) return;
    // Capped at one minute before the cast: 5000000000 ms would not fit in 32 bits and would wrap
    // to another length.
    const auto duration = static_cast<Uint32>(std::min<std::int64_t>(milliseconds, 60000));
    SDL_GameControllerRumble(c, 0x6000, 0xC000, duration);
}

void DesktopPlatformBridge::ShareText(const std::string& text, const std::string&) {
    // SDL's clipboard belongs to its video subsystem, so without that the call fails early with a
    // clear reason.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) throw std::runtime_error("no display to share through");
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        throw std::runtime_error(std::string("the clipboard refused the text: ") + SDL_GetError());
    }
}

// The scheme is matched in lower case, so "HTTPS" passes too. The host is what lies between the
// scheme and the first slash, question mark or hash; it must not be empty or begin with a colon or
// an at sign.
bool DesktopPlatformBridge::IsWebAddress(const std::string& url) {
    std::string lower(url.size(), '\0');
    std::transform(url.begin(), url.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    std::size_t hostStart;
    if (lower.rfind("https://", 0) == 0) {
        hostStart = 8;
    } else if (lower.rfind("http://", 0) == 0) {
        hostStart = 7;
    } else {
        return false;
    }
    if (std::any_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; })) return false;
    const std::size_t hostEnd = url.find_first_of("/?#", hostStart);
    const std::string host = url.substr(hostStart, hostEnd == std::string::npos ? std::string::npos : hostEnd - hostStart);
    return !host.empty() && host.front() != ':' && host.front() != '@';
}

std::string DesktopPlatformBridge::BrowserAddress(const std::string& url) {
    if (IsWebAddress(url)) return url;
    const std::string prefix = kGamePagePrefix;
    if (url.rfind(prefix, 0) != 0) return {};
    const std::string name = url.substr(prefix.size());
    // "help.html" passes, while ".html" fails for want of a letter before the ending. The stem
    // allows no dot or slash, so the name cannot point to another folder.
    const bool plain = name.size() > 5 && name.compare(name.size() - 5, 5, ".html") == 0 &&
                       std::all_of(name.begin(), name.end() - 5, [](unsigned char c) {
                           return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
                       });
    if (!plain) return {};
    std::error_code ec;
    // canonical gives the absolute path that a file address needs, and sets ec when the file does
    // not exist.
    const std::filesystem::path file = std::filesystem::canonical(Resources::AssetPath("pages/" + name), ec);
    if (ec || !std::filesystem::is_regular_file(file, ec)) return {};
    // A file address, with everything but the plainest characters percent-encoded.
    std::string address = "file://";
    static const char* kHex = "0123456789ABCDEF";
    for (unsigned char c : file.string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            address += static_cast<char>(c);
        } else {
            // Works byte by byte: a space, 0x20, becomes %20, and a UTF-8 letter of two bytes
            // becomes two such groups.
            address += '%';
            address += kHex[c >> 4];
            address += kHex[c & 15];
        }
    }
    return address;
}

bool DesktopPlatformBridge::OpenUrl(const std::string& url) {
    const std::string address = BrowserAddress(url);
    if (address.empty()) return false;
    // The launcher gets the checked address, not the caller's text.
    if (options_.launchUrl) return options_.launchUrl(address);
    return SDL_OpenURL(address.c_str()) == 0;
}

std::string DesktopPlatformBridge::GetPackageIdentifier() { return AppSettings::Current().GetString("app.packageId"); }

bool DesktopPlatformBridge::OpenStorePage() {
    const std::string page = AppSettings::Current().GetString("store.pageAddress");
    const std::string id = GetPackageIdentifier();
    if (page.empty() || id.empty()) return false;
    // The id is joined on with nothing between, so the page setting must end exactly where the id
    // begins.
    return OpenUrl(page + id);
}

SystemLanguage DesktopPlatformBridge::GetSystemLanguage() {
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        SystemLanguage found = SystemLanguage::Unknown;
        // The list runs from the most preferred locale to an entry with a null language. "pt" with
        // country "BR" is tried as "pt_BR", and the first language the engine knows wins.
        for (SDL_Locale* l = locales; l->language; ++l) {
            std::string name = l->language;
            if (l->country) name += std::string("_") + l->country;
            found = SystemLanguageFromLocale(name);
            if (found != SystemLanguage::Unknown) break;
        }
        // SDL allocates the list and its strings as one block, so one free is enough.
        SDL_free(locales);
        return found;
    }
    return SystemLanguage::Unknown;
}

std::int64_t DesktopPlatformBridge::UtcNowUnixSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

LocalDateTime DesktopPlatformBridge::ToLocalTime(std::int64_t unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

RefreshRate DesktopPlatformBridge::GetDisplayRefreshRate() {
    SDL_DisplayMode mode{};
    // SDL gives a rate of 0 when it does not know it, which also leads to the default below.
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0) {
        return {static_cast<std::uint32_t>(mode.refresh_rate), 1};
    }
    return {60, 1};
}

}  // namespace engine
