/*
 * Runs the desktop bridge against a temporary folder and a fake launcher, so that ids, links,
 * sharing, time, memory notices and vibration can be tested without opening a browser. The
 * fixture's Options sends the bridge's id files to the folder and its launches to a list, and
 * tests compare that list with what they asked for. Some tests change state of the whole process,
 * such as the TZ variable, the current AppSettings or SDL subsystems, and put it back at their
 * end.
 */
#include "engine/platform/DesktopPlatformBridge.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ctime>
#include <stdexcept>
#include <string>
#include <vector>

#include "PlatformTestFolder.h"
#include "engine/core/Engine.h"
#include "engine/platform/AppSettings.h"
#include "engine/storage/Resources.h"

namespace {

class DesktopPlatformBridgeTest : public ::testing::Test {
protected:
    engine::DesktopPlatformBridge::Options Options() {
        engine::DesktopPlatformBridge::Options o;
        o.machineIdPath = folder.File("machine-id");
        o.deviceIdFolder = folder.path.string();
        // The lambda holds the fixture's this pointer, so a bridge made from these options must
        // not outlive the test. Returning true reports a successful launch, so a false from
        // OpenUrl means that the bridge itself refused.
        o.launchUrl = [this](const std::string& url) {
            launched.push_back(url);
            return true;
        };
        return o;
    }
    PlatformTestFolder folder{"desktop"};
    std::vector<std::string> launched;
};

TEST_F(DesktopPlatformBridgeTest, SecureIdIsStableAppSpecificAndHidesTheMachineId) {
    const std::string machineId = "4c4c4544003a3110804bb4c04f4b4d32";
    folder.Write("machine-id", machineId + "\n");
    // Two separate bridges must agree, which ties the id to the file and not to the instance.
    engine::DesktopPlatformBridge a(Options()), b(Options());
    const std::string id = a.GetSecureDeviceId();
    EXPECT_EQ(id.size(), 16u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(b.GetSecureDeviceId(), id);
    // The id must not simply be a piece cut from the machine id.
    EXPECT_EQ(machineId.find(id), std::string::npos);

    // Just the first eight digits differ. The same bridge gives another id, so the file is read
    // again on a later call and the first result is not kept.
    folder.Write("machine-id", "00000000003a3110804bb4c04f4b4d32\n");
    EXPECT_NE(a.GetSecureDeviceId(), id);
}

TEST_F(DesktopPlatformBridgeTest, SecureIdFailsWithoutAValidMachineId) {
    engine::DesktopPlatformBridge bridge(Options());
    EXPECT_THROW(bridge.GetSecureDeviceId(), std::runtime_error);  // no file
    folder.Write("machine-id", "not-a-machine-id\n");
    EXPECT_THROW(bridge.GetSecureDeviceId(), std::runtime_error);
}

TEST_F(DesktopPlatformBridgeTest, EngineIdIsGeneratedOnceAndKept) {
    std::string first;
    {
        // The block ends the first bridge, so the next one can know the id only from what was
        // stored in the folder.
        engine::DesktopPlatformBridge bridge(Options());
        first = bridge.GetEngineDeviceId();
    }
    EXPECT_EQ(first.size(), 32u);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
    engine::DesktopPlatformBridge again(Options());
    EXPECT_EQ(again.GetEngineDeviceId(), first);

    // The id lives in device_id inside deviceIdFolder. A new bridge is made to read the damaged
    // file, and it has to replace the content instead of returning it or failing.
    folder.Write("device_id", "garbage");  // a damaged file gives a new id
    engine::DesktopPlatformBridge repaired(Options());
    const std::string fresh = repaired.GetEngineDeviceId();
    EXPECT_EQ(fresh.size(), 32u);
    EXPECT_NE(fresh, "garbage");
}

TEST_F(DesktopPlatformBridgeTest, OnlyWebAddressesAreOpened) {
    engine::DesktopPlatformBridge bridge(Options());
    // Covers other schemes, a web scheme without a host, a space or line break inside the address,
    // no scheme at all, an empty string and a shell command. None may reach the launcher, which
    // the empty list below confirms.
    const char* refused[] = {"file:///etc/passwd", "javascript:alert(1)", "mailto:someone@example.com",
                             "ftp://example.com/x", "http://", "https:///path", "https://exa mple.com",
                             "https://example.com/\nrm -rf", "example.com", "", "; xdg-open http://x"};
    for (const char* url : refused) EXPECT_FALSE(bridge.OpenUrl(url)) << url;
    EXPECT_TRUE(launched.empty());

    // The scheme is matched without regard to case, but the address is handed on exactly as given,
    // capitals included.
    const char* accepted[] = {"https://example.com/page?x=1&y=2", "HTTP://Example.com", "http://127.0.0.1:8080/"};
    for (const char* url : accepted) EXPECT_TRUE(bridge.OpenUrl(url)) << url;
    EXPECT_EQ(launched, (std::vector<std::string>{accepted[0], accepted[1], accepted[2]}));
}

// The pages the game ships open from the installed files; any other name, a path out of the
// pages folder or a page that is not there is refused.
TEST_F(DesktopPlatformBridgeTest, TheGamesOwnPagesOpenAsInstalledFiles) {
    engine::DesktopPlatformBridge bridge(Options());
    // These try a parent folder, an absolute path, the ending .htm, a capital letter, a page that
    // does not exist, no name, spaces, and text after .html.
    const char* refused[] = {"game-page:../settings.json", "game-page:/etc/passwd", "game-page:terms-of-use-en.htm",
                             "game-page:Terms-of-use-en.html", "game-page:missing-page.html", "game-page:",
                             "game-page:terms of use.html", "game-page:terms-of-use-en.html;ls"};
    for (const char* url : refused) EXPECT_FALSE(bridge.OpenUrl(url)) << url;
    EXPECT_TRUE(launched.empty());

    for (const char* page : {"terms-of-use-en", "terms-of-use-de", "privacy-policy-en", "privacy-policy-de"}) {
        // Starts the list afresh for each page, so that one entry means one launch for this page.
        launched.clear();
        ASSERT_TRUE(bridge.OpenUrl(std::string("game-page:") + page + ".html")) << page;
        ASSERT_EQ(launched.size(), 1u);
        // canonical makes the path absolute and resolves links and dots. It throws if the file
        // does not exist, so the test needs the pages in the asset folder.
        const std::string expected = "file://" +
            std::filesystem::canonical(engine::Resources::AssetPath(std::string("pages/") + page + ".html")).string();
        EXPECT_EQ(launched[0], expected) << "an asset path without spaces needs no encoding";
    }
}

TEST_F(DesktopPlatformBridgeTest, StorePageComesFromTheSettings) {
    // Replaces the settings for the whole process, until the Reload at the end of the test.
    engine::AppSettings::SetCurrent(engine::AppSettings(nlohmann::json{
        {"app", {{"packageId", "com.example.game"}}}, {"store", {{"pageAddress", "https://store.example/app?id="}}}}));
    engine::DesktopPlatformBridge bridge(Options());
    EXPECT_EQ(bridge.GetPackageIdentifier(), "com.example.game");
    EXPECT_TRUE(bridge.OpenStorePage());
    // The address is the configured page address with the package id appended directly, so the
    // setting has to end in "id=" or the like.
    EXPECT_EQ(launched, (std::vector<std::string>{"https://store.example/app?id=com.example.game"}));

    // The same bridge follows the new settings, so they are looked up at the time of the call. The
    // market scheme is not a web address and is refused, which leaves the list at one entry.
    engine::AppSettings::SetCurrent(engine::AppSettings(
        nlohmann::json{{"app", {{"packageId", "x"}}}, {"store", {{"pageAddress", "market://details?id="}}}}));
    EXPECT_FALSE(bridge.OpenStorePage());
    EXPECT_EQ(launched.size(), 1u);
    engine::AppSettings::Reload();
}

TEST_F(DesktopPlatformBridgeTest, ShareTextGoesToTheClipboard) {
    engine::DesktopPlatformBridge bridge(Options());
    // Another test in the same process may have video running already, and then this check has no
    // meaning.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        EXPECT_THROW(bridge.ShareText("before video", "Share via"), std::runtime_error);
    }
    // SDL's clipboard belongs to its video subsystem, so that must be up before the text is shared
    // and until it has been read back.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    bridge.ShareText("https://example.com/egg", "Share via");
    char* clip = SDL_GetClipboardText();
    EXPECT_STREQ(clip, "https://example.com/egg");
    // SDL allocates the returned text and the caller has to release it with SDL_free.
    SDL_free(clip);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST_F(DesktopPlatformBridgeTest, LocalTimeFollowsTheTimeZone) {
    const char* old = std::getenv("TZ");
    // Copied at once, because the pointer from getenv may no longer be valid after setenv.
    const std::string saved = old ? old : "";
    // POSIX counts the offset westwards, so the minus sign means east. tzset makes the C library
    // take up the change.
    setenv("TZ", "XYZ-2", 1);  // two hours east of UTC, no daylight saving
    tzset();
    engine::DesktopPlatformBridge bridge(Options());
    // One day, one hour and 62 seconds after the epoch; two hours east, that is 03:01:02 on the
    // same day. Month and year are expected as calendar numbers, not as the offsets that struct tm
    // uses.
    const auto t = bridge.ToLocalTime(86400 + 3600 + 62);  // 1970-01-02 01:01:02 UTC
    EXPECT_EQ(t.year, 1970);
    EXPECT_EQ(t.month, 1);
    EXPECT_EQ(t.day, 2);
    EXPECT_EQ(t.hour, 3);
    EXPECT_EQ(t.minute, 1);
    EXPECT_EQ(t.second, 2);
    // A variable that was not set before is removed again, since an empty TZ is not the same as
    // none.
    if (old) setenv("TZ", saved.c_str(), 1); else unsetenv("TZ");
    tzset();
    const auto now = bridge.UtcNowUnixSeconds();
    // The two clocks are read one after the other, so a second may turn over in between.
    EXPECT_LE(std::abs(now - static_cast<std::int64_t>(std::time(nullptr))), 1);
}

TEST_F(DesktopPlatformBridgeTest, LowMemoryNoticeReachesTheMainThread) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
    engine::Engine engine;
    engine::DesktopPlatformBridge bridge(Options());
    int notices = 0;
    // The returned handle has to be kept, as it holds the subscription.
    auto lowMemory = bridge.lowMemory().Subscribe([&] { ++notices; });
    SDL_Event e{};
    e.type = SDL_APP_LOWMEMORY;
    SDL_PushEvent(&e);
    // SDL calls event watchers during the push, so a notice raised directly from one would already
    // be counted here.
    EXPECT_EQ(notices, 0);  // delivered by the frame loop, not inside the push
    engine.Step(1.0 / 60.0);
    EXPECT_EQ(notices, 1);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

TEST_F(DesktopPlatformBridgeTest, NoControllerMeansNoVibrator) {
    engine::DesktopPlatformBridge bridge(Options());
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0 && SDL_NumJoysticks() > 0) {
        // GTEST_SKIP returns from the test, so the subsystem has to be shut down before it.
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        GTEST_SKIP() << "a game controller is connected";
    }
    // The permission and the hardware are separate questions: permission is granted even with
    // nothing to vibrate.
    EXPECT_TRUE(bridge.IsPermissionGranted(engine::PlatformBridge::kVibratePermission));
    EXPECT_FALSE(bridge.HasVibrator());
    bridge.Vibrate(40);  // nothing to do, and no failure
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

TEST_F(DesktopPlatformBridgeTest, RefreshRateWithoutADisplayIsSixtyHertz) {
    // With video running, the rate could come from a real display and differ from the fallback
    // tested here.
    if (SDL_WasInit(SDL_INIT_VIDEO)) GTEST_SKIP();
    engine::DesktopPlatformBridge bridge(Options());
    const auto rate = bridge.GetDisplayRefreshRate();
    // The rate is a fraction, here 60/1.
    EXPECT_EQ(rate.numerator, 60u);
    EXPECT_EQ(rate.denominator, 1u);
}

}  // namespace
