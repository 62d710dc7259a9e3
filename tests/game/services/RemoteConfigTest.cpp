/*
 * Checks how fetched remote values reach the manager's fields and the ad manager's pause, and what
 * stays in place when the fetch, the activation or a value's parsing fails. The fetch tests script
 * the fake service, build a small scene, and step frames until the task ends. They then read the
 * public fields and the log lines. A scene value that differs from the registered default shows
 * whether a fetch wrote a field or left it alone.
 */
#include <gtest/gtest.h>

#include "game/services/InterstitialAdManager.h"
#include "game/services/RemoteConfigManager.h"
#include "tests/game/services/ServiceFakes.h"

using namespace game;

namespace {

class RemoteConfigTest : public ServicesTest {
protected:
    RemoteConfigTest() : ServicesTest("remoteconfig") {}

    // The manager with the scene's own threshold values, and the ad manager it feeds.
    void Build(int sceneRatingPrompt1 = 1) {
        Load([=, this](engine::Scene& s) {
            config = s.CreateGameObject("RemoteConfigManager")->AddComponent<RemoteConfigManager>();
            config->ratingPrompt1 = sceneRatingPrompt1;
            ads = s.CreateGameObject("InterstitialAdManager")->AddComponent<InterstitialAdManager>();
        });
    }
    // Fetches and waits for the task; true when it completed.
    bool Fetch() {
        // The wait is limited to 30 frames, half a second, so a task that hangs gives false
        // instead of blocking the run. True only says that the task ended without an exception; a
        // failed fetch also ends that way.
        auto task = config->FetchAndActivateRemoteConfig();
        for (int i = 0; i < 30 && !task.IsCompleted(); ++i) Frame();
        return task.IsCompletedSuccessfully();
    }

    // Both point into the scene of the latest Load and dangle once another Load replaces the
    // engine.
    RemoteConfigManager* config = nullptr;
    InterstitialAdManager* ads = nullptr;
};

TEST_F(RemoteConfigTest, CreationRegistersTheFiveDefaultsAndTheFetchSettings) {
    Build();
    EXPECT_EQ(fakes.remoteConfig.settings.fetchTimeoutInMilliseconds, 5000u);
    EXPECT_EQ(fakes.remoteConfig.settings.minimumFetchIntervalInMilliseconds, 0u);
    // The types count as well as the values: the pause is a double, the thresholds are 64-bit
    // integers and the link is a string. Comparing whole maps also catches an extra default.
    const std::map<std::string, sdk::ConfigDefault> expected{
        {"min_no_ad_time", 30.0},        {"rating_prompt_1", std::int64_t{1}}, {"rating_prompt_2", std::int64_t{5}},
        {"rating_prompt_3", std::int64_t{10}}, {"share_link", std::string{}},
    };
    EXPECT_EQ(fakes.remoteConfig.defaults, expected);
    EXPECT_EQ(config->ratingPrompt1, 1);
    EXPECT_EQ(config->ratingPrompt2, 5);
    EXPECT_EQ(config->ratingPrompt3, 10);
    EXPECT_EQ(config->ShareLink(), "");
    EXPECT_TRUE(fakes.remoteConfig.fetches.empty()) << "nothing is fetched before the start-up asks";
}

// What a fetch leaves in the fields, for remote answers good and bad.
TEST_F(RemoteConfigTest, FetchOutcomes) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> remote;
        bool fetchFails;
        bool activationFails;
        int prompts[3];
        const char* share;
        float minNoAdTime;
        bool errorLogged;
    };
    // The rows show the order of work. The pause is checked first, so a bad one leaves even the
    // first threshold at 4. The thresholds are then written one by one, and an error stops the
    // rest without undoing earlier ones: with "2" and "lots" the fields end as 2, 5, 10. The link
    // and the ad manager's pause come after them, so "soon" also keeps "x" and 12 from arriving.
    // Fractions are cut toward zero: 7.9 gives 7 and -2.5 gives -2.
    const Case cases[] = {
        {"all remote", {{"min_no_ad_time", "0"}, {"rating_prompt_1", "2"}, {"rating_prompt_2", "7.9"},
                        {"rating_prompt_3", "-2.5"}, {"share_link", "https://example.test/share"}},
         false, false, {2, 7, -2}, "https://example.test/share", 0.0f, false},
        // The scene's 4 gives way to the registered default: a fetched field never keeps a scene value.
        {"nothing remote", {}, false, false, {1, 5, 10}, "", 30.0f, false},
        {"fetch fails", {{"rating_prompt_1", "3"}}, true, false, {4, 5, 10}, "", 30.0f, true},
        {"activation fails", {{"rating_prompt_1", "3"}}, false, true, {4, 5, 10}, "", 30.0f, true},
        {"first threshold not a number", {{"min_no_ad_time", "12"}, {"rating_prompt_1", "soon"},
                                          {"share_link", "x"}},
         false, false, {4, 5, 10}, "", 30.0f, true},
        {"second threshold not a number", {{"rating_prompt_1", "2"}, {"rating_prompt_2", "lots"}},
         false, false, {2, 5, 10}, "", 30.0f, true},
        {"pause not a number", {{"min_no_ad_time", "half a minute"}, {"rating_prompt_1", "2"}},
         false, false, {4, 5, 10}, "", 30.0f, true},
        {"threshold beyond 32 bits", {{"rating_prompt_3", "1e20"}}, false, false, {1, 5, 10}, "", 30.0f, true},
        // A pause must be a finite number of seconds, at least 0: anything else keeps every default.
        {"negative pause", {{"min_no_ad_time", "-5"}, {"rating_prompt_1", "2"}}, false, false, {4, 5, 10}, "", 30.0f, true},
        {"pause not finite", {{"min_no_ad_time", "inf"}}, false, false, {4, 5, 10}, "", 30.0f, true},
        {"pause beyond a float", {{"min_no_ad_time", "1e39"}}, false, false, {4, 5, 10}, "", 30.0f, true},
        {"pause nan", {{"min_no_ad_time", "nan"}}, false, false, {4, 5, 10}, "", 30.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fakes.remoteConfig.remoteValues = c.remote;
        fakes.remoteConfig.fetchAnswer =
            c.fetchFails ? sdk::ScriptedAnswer::Failure("no network") : sdk::ScriptedAnswer::Success();
        fakes.remoteConfig.activateAnswer =
            c.activationFails ? sdk::ScriptedAnswer::Failure("activation refused") : sdk::ScriptedAnswer::Success();
        // The scene value 4 differs from the default 1, so a 4 afterwards means the fetch never
        // wrote the field, and a 1 means it wrote the default.
        Build(4);
        // Drops the lines from building the scene, so the counts below cover the fetch alone.
        log.lines.clear();
        EXPECT_TRUE(Fetch()) << "the task completes normally whatever the fetch gave";
        EXPECT_EQ(fakes.remoteConfig.fetches.back(), 0.0) << "every fetch goes to the service";
        EXPECT_EQ(config->ratingPrompt1, c.prompts[0]);
        EXPECT_EQ(config->ratingPrompt2, c.prompts[1]);
        EXPECT_EQ(config->ratingPrompt3, c.prompts[2]);
        EXPECT_EQ(config->ShareLink(), c.share);
        EXPECT_EQ(ads->minNoAdTime, c.minNoAdTime);
        const auto lines = Lines("RemoteConfigManager");
        int errors = 0;
        for (const auto& l : lines) errors += l.rfind("Error fetching remote config: ", 0) == 0;
        EXPECT_EQ(errors, c.errorLogged ? 1 : 0);
        if (!c.errorLogged) {
            ASSERT_EQ(lines.size(), 3u);
            EXPECT_EQ(lines[0], "Remote Config fetched and activated.");
            // Rows without an error expect a pause of 0 or 30, and this choice knows only those
            // two. A new successful row with another pause needs its text here.
            EXPECT_EQ(lines[1], "Fetched minNoAdTime: " + std::string(c.minNoAdTime == 0.0f ? "0" : "30"));
            EXPECT_EQ(lines[2], "minNoAdTime updated in InterstitialAdManager.");
        }
    }
}

// The service's message is passed on word for word after the prefix, and it is the manager's only
// line.
TEST_F(RemoteConfigTest, FailedFetchNamesTheServicesMessage) {
    fakes.remoteConfig.fetchAnswer = sdk::ScriptedAnswer::Failure("time-out after 5000 ms");
    Build();
    EXPECT_TRUE(Fetch());
    EXPECT_EQ(Lines("RemoteConfigManager"), std::vector<std::string>{"Error fetching remote config: time-out after 5000 ms"});
}

// The ad manager is optional: the pause is still read and logged, the line about handing it over
// is left out, and no error is reported.
TEST_F(RemoteConfigTest, WithoutAnAdManagerTheValuesStillArrive) {
    fakes.remoteConfig.remoteValues = {{"min_no_ad_time", "45.5"}, {"rating_prompt_1", "3"}};
    Load([this](engine::Scene& s) { config = s.CreateGameObject("RemoteConfigManager")->AddComponent<RemoteConfigManager>(); });
    EXPECT_TRUE(Fetch());
    EXPECT_EQ(config->ratingPrompt1, 3);
    EXPECT_EQ(LineCount("Fetched minNoAdTime: 45.5"), 1);
    EXPECT_EQ(LineCount("updated in InterstitialAdManager"), 0);
    EXPECT_EQ(LineCount("Error"), 0);
}

}  // namespace
