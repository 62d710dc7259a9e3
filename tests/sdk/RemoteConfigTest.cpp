/*
 * Tests configuration values that pass through three stages: defaults set in code, values fetched
 * from a file or a script, and values made active. A fetch alone changes nothing that GetValue
 * returns; the caller must activate the fetched values afterwards. The tests follow that order and
 * check, for failed fetches, fresh caches and values that are no numbers, which value is read and
 * where it came from. The shared defaults show whether a failure leaves the earlier values in
 * place.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "SdkFixture.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "sdk/remoteconfig/DesktopRemoteConfig.h"
#include "sdk/remoteconfig/FakeRemoteConfig.h"

namespace {

class RemoteConfigTest : public SdkFixture {
protected:
    // One default of each kind: a floating-point number, a 64-bit integer and a string.
    const std::map<std::string, sdk::ConfigDefault> defaults{{"min_no_ad_time", 30.0},
                                                             {"rating_prompt_1", std::int64_t{1}},
                                                             {"share_link", std::string()}};
};

TEST_F(RemoteConfigTest, MissingFileIsAFailedFetchAndDefaultsStay) {
    sdk::DesktopRemoteConfig config;
    config.SetDefaultsAsync(defaults);
    // An argument of 0 accepts no earlier fetch as fresh, so the file is looked for now.
    auto fetch = Await(config.FetchAsync(0));
    EXPECT_TRUE(fetch.IsFaulted());
    // The error names the file, so a log line is enough to tell which one is missing.
    EXPECT_NE(fetch.Error().find(sdk::DesktopRemoteConfig::kFileName), std::string::npos);
    // Activating with nothing fetched is no failure: the task succeeds and its result is false.
    EXPECT_FALSE(Await(config.ActivateAsync()).Result());
    EXPECT_DOUBLE_EQ(config.GetValue("min_no_ad_time").DoubleValue(), 30.0);
    EXPECT_EQ(config.GetValue("min_no_ad_time").Source(), sdk::ValueSource::Default);
    EXPECT_EQ(config.GetValue("share_link").StringValue(), "");
}

TEST_F(RemoteConfigTest, FetchedFileValuesBecomeActiveOnActivate) {
    sdk::DesktopRemoteConfig config;
    config.SetDefaultsAsync(defaults);
    WriteFile(sdk::DesktopRemoteConfig::kFileName,
              R"({"min_no_ad_time": 0, "rating_prompt_2": 7.9, "rating_prompt_3": "-2.5", "rating_prompt_1": "many",
                  "share_link": "https://example.com/egg"})");
    EXPECT_TRUE(Await(config.FetchAsync(0)).IsCompletedSuccessfully());
    EXPECT_DOUBLE_EQ(config.GetValue("min_no_ad_time").DoubleValue(), 30.0);  // not active yet
    EXPECT_TRUE(Await(config.ActivateAsync()).Result());
    EXPECT_DOUBLE_EQ(config.GetValue("min_no_ad_time").DoubleValue(), 0.0);
    // The cast cuts off the fraction toward zero: 7.9 gives 7, and the text "-2.5" is read as a
    // number and gives -2, not -3.
    EXPECT_EQ(static_cast<int>(config.GetValue("rating_prompt_2").DoubleValue()), 7);
    EXPECT_EQ(static_cast<int>(config.GetValue("rating_prompt_3").DoubleValue()), -2);
    // A remote text that is no number throws; it does not fall back to the default of 1. Callers
    // that read numbers must be ready for that.
    EXPECT_THROW(config.GetValue("rating_prompt_1").DoubleValue(), std::invalid_argument);
    EXPECT_EQ(config.GetValue("share_link").StringValue(), "https://example.com/egg");
    // The source tells a remote value from a default even where both have the same content.
    EXPECT_EQ(config.GetValue("share_link").Source(), sdk::ValueSource::Remote);
    // A key nobody knows reads as empty and zero.
    EXPECT_EQ(config.GetValue("nothing").Source(), sdk::ValueSource::Static);
    EXPECT_DOUBLE_EQ(config.GetValue("nothing").DoubleValue(), 0.0);
    EXPECT_FALSE(Await(config.ActivateAsync()).Result());  // nothing new
}

TEST_F(RemoteConfigTest, CacheExpirationDecidesWhetherTheFileIsReadAgain) {
    sdk::DesktopRemoteConfig config;
    WriteFile(sdk::DesktopRemoteConfig::kFileName, R"({"share_link": "first"})");
    Await(config.FetchAsync(0));
    Await(config.ActivateAsync());
    WriteFile(sdk::DesktopRemoteConfig::kFileName, R"({"share_link": "second"})");
    Await(config.FetchAsync(3600));  // the last fetch is fresh enough
    // The file has changed, but the fetch just before accepted the earlier one as less than 3600 s
    // old and did not read it. So there is nothing new to activate.
    EXPECT_FALSE(Await(config.ActivateAsync()).Result());
    EXPECT_EQ(config.GetValue("share_link").StringValue(), "first");
    Await(config.FetchAsync(0));
    Await(config.ActivateAsync());
    EXPECT_EQ(config.GetValue("share_link").StringValue(), "second");

    // Fails because the list is cut off.
    WriteFile(sdk::DesktopRemoteConfig::kFileName, "[1, 2");
    EXPECT_TRUE(Await(config.FetchAsync(0)).IsFaulted());
}

// A file too deep or with a number beyond range fails the fetch like any broken file, and is kept
// aside under a new name each time; values beyond range never come out as numbers.
TEST_F(RemoteConfigTest, UnreadableFileIsKeptAsideAndHugeValuesAreNoNumbers) {
    sdk::DesktopRemoteConfig config;
    config.SetDefaultsAsync(defaults);
    const std::vector<std::string> bad = {R"({"min_no_ad_time": 1e400})",
                                          "{\"share_link\": " + std::string(100000, '[') + std::string(100000, ']') + "}"};
    for (const auto& text : bad) {
        // Each bad file is moved away by its fetch, so the second one must get another name, or it
        // would replace the first.
        WriteFile(sdk::DesktopRemoteConfig::kFileName, text);
        auto fetch = Await(config.FetchAsync(0));
        EXPECT_TRUE(fetch.IsFaulted());
        EXPECT_NE(fetch.Error().find("kept as"), std::string::npos) << fetch.Error();
    }
    std::vector<std::string> kept;
    for (const auto& e : std::filesystem::directory_iterator(engine::DataFolder::Path()))
        if (e.path().filename().string().rfind("remote_config.json.unreadable-", 0) == 0)
            kept.push_back(*engine::Files::ReadAllText(e.path().string()));
    std::sort(kept.begin(), kept.end());
    // The bad texts are already in sorted order, as "min_no_ad_time" comes before "share_link", so
    // just the kept list needs sorting.
    EXPECT_EQ(kept, bad);
    // Two failed fetches have left the default in force.
    EXPECT_DOUBLE_EQ(config.GetValue("min_no_ad_time").DoubleValue(), 30.0);

    // This file is valid JSON, so the fetch succeeds and the trouble shows when a value is read.
    // "1e999" is too large for a double, and "inf" must be refused although common number parsers
    // accept it.
    WriteFile(sdk::DesktopRemoteConfig::kFileName,
              R"({"min_no_ad_time": "1e999", "rating_prompt_1": "inf", "rating_prompt_2": 1e20, "rating_prompt_3": -1e300})");
    ASSERT_TRUE(Await(config.FetchAsync(0)).IsCompletedSuccessfully());
    Await(config.ActivateAsync());
    EXPECT_THROW(config.GetValue("min_no_ad_time").DoubleValue(), std::invalid_argument);
    EXPECT_THROW(config.GetValue("rating_prompt_1").DoubleValue(), std::invalid_argument);
    // 1e20 fits a double but not a 64-bit integer, whose limit is about 9.2e18, so reading it as a
    // long must throw; converting it anyway would be undefined. The same goes for -1e300 on the
    // negative side.
    EXPECT_THROW(config.GetValue("rating_prompt_2").LongValue(), std::invalid_argument);
    EXPECT_THROW(config.GetValue("rating_prompt_3").LongValue(), std::invalid_argument);
}

TEST_F(RemoteConfigTest, FakeFetchAnswersAsScripted) {
    sdk::FakeRemoteConfig config;
    config.SetConfigSettingsAsync({5000, 0});
    config.SetDefaultsAsync(defaults);
    EXPECT_EQ(config.settings.fetchTimeoutInMilliseconds, 5000u);
    // Set here, but not visible through GetValue until a fetch has succeeded and been activated.
    config.remoteValues = {{"min_no_ad_time", "12"}};

    config.fetchAnswer = sdk::ScriptedAnswer::Failure("timed out");
    auto failed = Await(config.FetchAsync(0));
    EXPECT_EQ(failed.Error(), "timed out");

    config.fetchAnswer = sdk::ScriptedAnswer::Success(3.0);
    auto late = config.FetchAsync(0);
    // 2.5 s is short of the scripted 3.0 s; the further 0.6 s passes it.
    Seconds(2.5);
    EXPECT_FALSE(late.IsCompleted());
    Seconds(0.6);
    EXPECT_TRUE(late.IsCompletedSuccessfully());
    EXPECT_TRUE(Await(config.ActivateAsync()).Result());
    EXPECT_DOUBLE_EQ(config.GetValue("min_no_ad_time").DoubleValue(), 12.0);
    // The fake records the argument of every fetch, the failed one included, so there are two
    // entries at this point.
    EXPECT_EQ(config.fetches, (std::vector<double>{0, 0}));

    config.fetchAnswer = sdk::ScriptedAnswer::Never();
    auto never = config.FetchAsync(0);
    Seconds(20);
    EXPECT_FALSE(never.IsCompleted());
}

}  // namespace
