/*
 * Checks how settings are put together from a defaults file and an optional override file, and
 * what happens when the override cannot be read. The tests write both files to a temporary folder,
 * load them through AppSettings::Load and look values up by dotted path. The failure tests also
 * listen to the engine log during the load, because that one line is how a bad file is reported.
 * The last test loads the defaults file from the source tree instead.
 */
#include "engine/platform/AppSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlatformTestFolder.h"
#include "engine/core/Log.h"
#include "engine/storage/Files.h"

namespace {

TEST(AppSettingsTest, DataFolderFileOverridesDefaultsKeyByKey) {
    PlatformTestFolder folder("override");
    const auto defaults = folder.Write("defaults.json", R"({
        "cloudSave": {"host": "", "appId": "eggplay", "apiKey": ""},
        "ads": {"testDeviceAdvertisingIds": []}
    })");
    // Leaves appId out on purpose: objects are merged key by key, so a section named here does not
    // replace the whole section in the defaults.
    const auto overrides = folder.Write("settings.json", R"({
        "cloudSave": {"host": "https://saves.example", "apiKey": "k3y"},
        "ads": {"testDeviceAdvertisingIds": ["a", "b"]}
    })");
    const auto s = engine::AppSettings::Load(defaults, overrides);
    EXPECT_EQ(s.GetString("cloudSave.host"), "https://saves.example");
    EXPECT_EQ(s.GetString("cloudSave.apiKey"), "k3y");
    EXPECT_EQ(s.GetString("cloudSave.appId"), "eggplay");  // kept from the defaults
    EXPECT_EQ(s.GetStringList("ads.testDeviceAdvertisingIds"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(s.GetString("cloudSave.missing", "fallback"), "fallback");
    // The path exists but leads to an object, so asking for a string gives the fallback, just as a
    // missing key does.
    EXPECT_EQ(s.GetString("cloudSave", "not a string"), "not a string");
    EXPECT_FALSE(s.Has("nothing.here"));
}

TEST(AppSettingsTest, BrokenOverrideIsIgnoredWithoutQuotingIt) {
    PlatformTestFolder folder("broken");
    const auto defaults = folder.Write("defaults.json", R"({"cloudSave": {"apiKey": "default"}})");
    // The closing braces are missing, so parsing fails after the value has been read. A parser
    // message that quotes the nearby text would then put the value in the log.
    const auto overrides = folder.Write("settings.json", R"({"cloudSave": {"apiKey": "TOPSECRET" )");
    std::vector<std::string> lines;
    // The handler writes to lines by reference, and logLines keeps the subscription alive. It is
    // reset right after the load, so the count below covers just what the load logged.
    auto logLines = engine::Debug::logMessageReceived().Subscribe(
        [&](const std::string& text, const std::string&, engine::LogType) { lines.push_back(text); });
    const auto s = engine::AppSettings::Load(defaults, overrides);
    logLines.Reset();
    EXPECT_EQ(s.GetString("cloudSave.apiKey"), "default");
    ASSERT_EQ(lines.size(), 1u);
    // The line must name the file, so that a user can find it, but not show its content.
    EXPECT_NE(lines[0].find(overrides), std::string::npos);
    EXPECT_EQ(lines[0].find("TOPSECRET"), std::string::npos);
}

// Every way a file can fail (too deep, a number beyond range) is the same one line, and the data
// folder's file is kept aside so that the next start reads only the defaults.
TEST(AppSettingsTest, UnreadableOverrideIsKeptAsideAndDefaultsUsed) {
    // 1e400 is above the largest double, about 1.8e308, and the other text nests 100000 arrays.
    // The first element is wrapped in std::string because the braced list needs one type for its
    // elements.
    for (const std::string& bad : {std::string("{\"cloudSave\": {\"apiKey\": \"x\", \"n\": 1e400}}"),
                                  "{\"cloudSave\": " + std::string(100000, '[') + std::string(100000, ']') + "}"}) {
        PlatformTestFolder folder("unreadable");
        const auto defaults = folder.Write("defaults.json", R"({"cloudSave": {"apiKey": "default"}})");
        const auto overrides = folder.Write("settings.json", bad);
        std::vector<std::string> lines;
        auto logLines = engine::Debug::logMessageReceived().Subscribe(
            [&](const std::string& text, const std::string&, engine::LogType) { lines.push_back(text); });
        const auto s = engine::AppSettings::Load(defaults, overrides);
        logLines.Reset();
        EXPECT_EQ(s.GetString("cloudSave.apiKey"), "default");
        ASSERT_EQ(lines.size(), 1u);
        const auto kept = lines[0].find("kept as ");
        ASSERT_NE(kept, std::string::npos) << lines[0];
        // Cuts the path out of the message: it starts after the 8 characters of "kept as " and
        // ends before the next closing bracket. With the phrase at 10 and the bracket at 30, it
        // starts at 18 and is 12 long. A folder name containing a closing bracket would be cut
        // short.
        const std::string keptPath = lines[0].substr(kept + 8, lines[0].find(')', kept) - kept - 8);
        // The content must survive unchanged under the new name, and the old name must be gone, so
        // the file was moved and not copied.
        EXPECT_EQ(engine::Files::ReadAllText(keptPath).value_or(""), bad);
        EXPECT_FALSE(engine::Files::Exists(overrides));
    }
}

TEST(AppSettingsTest, ShippedDefaultsNameEverySettingAndHoldNoSecret) {
    const auto s = engine::AppSettings::Load(std::string(EGGFIELD_TEST_SOURCE_DIR) + "/assets/settings.json", "");
    // Has is used because the list mixes strings with a list value, ads.testDeviceAdvertisingIds,
    // and presence is all that matters here.
    for (const char* key : {"app.packageId", "store.pageAddress", "cloudSave.host", "cloudSave.appId",
                            "cloudSave.apiKey", "ads.interstitialUnitId", "ads.testDeviceAdvertisingIds",
                            "ads.mediationPlatformName", "share.testLink", "supportDesk.platformId",
                            "supportDesk.domain", "supportDesk.apiKey"}) {
        EXPECT_TRUE(s.Has(key)) << key;
    }
    // Keys come from the data folder's settings.json, never from the repository.
    EXPECT_EQ(s.GetString("cloudSave.apiKey", "x"), "");
    EXPECT_EQ(s.GetString("supportDesk.apiKey", "x"), "");
}

}  // namespace
