/*
 * Checks the desktop services that write analytics events, crash logs and ad revenue to files,
 * next to fakes that keep such calls in memory. A desktop test drives the service first and then
 * reads its file back through the fixture, as parsed JSON or as plain text. Where files are
 * written, they land in the current data folder, and two tests move that folder while a service is
 * in use. The dependency check is about time instead: its tasks complete while the fixture runs
 * frames, not inside the call.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "SdkFixture.h"
#include "sdk/analytics/DesktopAnalytics.h"
#include "sdk/analytics/FakeAnalytics.h"
#include "sdk/app/DesktopServiceFamily.h"
#include "sdk/app/FakeServiceFamily.h"
#include "sdk/attribution/DesktopAttribution.h"
#include "sdk/attribution/FakeAttribution.h"
#include "sdk/crash/DesktopCrashReports.h"
#include "sdk/crash/FakeCrashReports.h"

namespace {

class AnalyticsCrashTest : public SdkFixture {};

TEST_F(AnalyticsCrashTest, DesktopAnalyticsAppendsOneJsonLinePerCollectedEvent) {
    sdk::DesktopAnalytics analytics;
    // The clock is set before the first event because the time is taken when the event is logged;
    // the same number must come back in the line's "time".
    platform.utcNow = 1714000000;
    analytics.LogEvent("game_started");
    // 12.5 is exact in a float, so the text search below can expect "12.5". A value such as 0.1f
    // might come out with extra digits.
    analytics.LogEvent("game_ended", {{"time_survived", 12.5f}, {"score", 40}});
    // An event logged while collection is off is dropped, not held back for later. Four calls
    // therefore leave three lines, and lines[2] is "hatch_cow".
    analytics.SetAnalyticsCollectionEnabled(false);
    analytics.LogEvent("load_ad");
    analytics.SetAnalyticsCollectionEnabled(true);
    // The quotes inside the name must be escaped in the file, or this line would no longer parse
    // as JSON.
    analytics.LogEvent("hatch_cow", {{"animal_name", "Cow \"Bella\""}});

    const auto lines = Lines(sdk::DesktopAnalytics::kFileName);
    // An assertion that stops the test, since the indexes below would read past the end of a
    // shorter vector.
    ASSERT_EQ(lines.size(), 3u);
    const auto first = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(first["name"], "game_started");
    EXPECT_EQ(first["time"], 1714000000);
    // empty() holds for null as well as for an empty object, so this pins that no parameter was
    // written, not which form the field takes.
    EXPECT_TRUE(first["parameters"].empty());
    // Parameters keep their order and their types.
    EXPECT_EQ(lines[1].find(R"("parameters":{"time_survived":12.5,"score":40})") != std::string::npos, true) << lines[1];
    // A parsed nlohmann::json object sorts its keys by name, so the order had to be checked on the
    // raw text above; parsing serves to check the types.
    const auto second = nlohmann::json::parse(lines[1]);
    EXPECT_TRUE(second["parameters"]["score"].is_number_integer());
    EXPECT_TRUE(second["parameters"]["time_survived"].is_number_float());
    EXPECT_EQ(nlohmann::json::parse(lines[2])["parameters"]["animal_name"], "Cow \"Bella\"");
}

TEST_F(AnalyticsCrashTest, FakeAnalyticsRecordsWhetherEventsWereCollected) {
    sdk::FakeAnalytics analytics;
    analytics.LogEvent("a");
    analytics.SetAnalyticsCollectionEnabled(false);
    analytics.LogEvent("b", {{"stars_given", std::int64_t{5}}});
    ASSERT_EQ(analytics.events.size(), 2u);
    // The fake keeps an event that was logged while collection was off and marks it, whereas
    // Names() leaves it out. A test can thus tell "not logged" from "logged but not collected".
    EXPECT_FALSE(analytics.events[1].collected);
    // A parameter made from a plain int equals one made from a 64-bit integer, so callers need not
    // care about the width.
    EXPECT_EQ(analytics.events[1].parameters[0], sdk::AnalyticsParameter("stars_given", 5));
    EXPECT_EQ(analytics.Names(), (std::vector<std::string>{"a"}));
}

TEST_F(AnalyticsCrashTest, DesktopCrashLogHoldsLinesExceptionsAndKeys) {
    sdk::DesktopCrashReports crash;
    crash.Log("[SaveManager] Game saved.");
    // The message has no line end of its own, so one is put between it and the stack. An entry can
    // span several lines: this one takes four.
    crash.LogException({"Test crash\nat frame", "  at Foo()\n  at Bar()\n"});
    crash.SetCustomKey("level", "3");
    crash.SetCollectionEnabled(false);
    crash.Log("not collected");
    const std::string text = ReadFile(sdk::DesktopCrashReports::kFileName);
    // The search starts at the tag, so whatever stands before it on the line is left unchecked.
    EXPECT_NE(text.find("[log] [SaveManager] Game saved.\n"), std::string::npos);
    EXPECT_NE(text.find("[exception] Test crash\nat frame\n  at Foo()\n  at Bar()\n"), std::string::npos);
    EXPECT_NE(text.find("[key] level = 3\n"), std::string::npos);
    EXPECT_EQ(text.find("not collected"), std::string::npos);
}

TEST_F(AnalyticsCrashTest, DesktopCrashLogStaysWithinItsCap) {
    const std::size_t cap = 400;
    sdk::DesktopCrashReports crash(cap);
    for (int i = 0; i < 200; ++i) crash.Log("line number " + std::to_string(i));
    // file_size throws when the file is missing, so these two lines also require that both files
    // exist.
    const auto size = std::filesystem::file_size(File(sdk::DesktopCrashReports::kFileName));
    const auto oldSize = std::filesystem::file_size(File(sdk::DesktopCrashReports::kOldFileName));
    EXPECT_LE(size, cap);
    EXPECT_LE(oldSize, cap);
    const std::string current = ReadFile(sdk::DesktopCrashReports::kFileName);
    EXPECT_NE(current.find("line number 199\n"), std::string::npos);  // the newest line is kept
    EXPECT_EQ(ReadFile(sdk::DesktopCrashReports::kOldFileName).find("line number 0\n"), std::string::npos);

    crash.Log(std::string(1000, 'x'));  // one entry larger than the cap is cut
    EXPECT_LE(std::filesystem::file_size(File(sdk::DesktopCrashReports::kFileName)), cap);
}

// The log stays open between entries: it must still follow the data folder, and add to a log
// that an earlier run left.
TEST_F(AnalyticsCrashTest, DesktopCrashLogFollowsTheDataFolder) {
    // Written before the log object exists, so the old line must survive whether the file is
    // opened at construction or at the first entry.
    WriteFile(sdk::DesktopCrashReports::kFileName, "0 [log] from the last run\n");
    sdk::DesktopCrashReports crash;
    crash.Log("first folder");
    const std::filesystem::path other = folder / "other";
    // Created up front, so the test does not depend on the log making missing folders.
    std::filesystem::create_directories(other);
    engine::DataFolder::SetPath(other.string());
    crash.Log("second folder");
    // Going back makes the log open the first file a second time. It must append again, or "first
    // folder" would be lost.
    engine::DataFolder::SetPath(folder.string());
    crash.Log("first again");
    const std::string first = ReadFile(sdk::DesktopCrashReports::kFileName);
    // rfind with position 0 can match only at the very start, so the old line must still be the
    // first one.
    EXPECT_EQ(first.rfind("0 [log] from the last run\n", 0), 0u) << first;
    EXPECT_NE(first.find("[log] first folder\n"), std::string::npos);
    EXPECT_NE(first.find("[log] first again\n"), std::string::npos);
    EXPECT_EQ(first.find("second folder"), std::string::npos);
    // The data folder is the first one again by now, so the other file is opened by its full path.
    std::ifstream in(other / sdk::DesktopCrashReports::kFileName);
    // The extra parentheses keep this from being read as a function declaration.
    const std::string second((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(second.find("[log] second folder\n"), std::string::npos) << second;
}

// The events' file stays open between events: it must still follow the data folder, and add to
// a file that an earlier run left.
TEST_F(AnalyticsCrashTest, DesktopAnalyticsFollowsTheDataFolder) {
    WriteFile(sdk::DesktopAnalytics::kFileName, "{\"name\":\"from_the_last_run\"}\n");
    sdk::DesktopAnalytics analytics;
    analytics.LogEvent("first_folder");
    const std::filesystem::path other = folder / "other";
    std::filesystem::create_directories(other);
    engine::DataFolder::SetPath(other.string());
    analytics.LogEvent("second_folder");
    engine::DataFolder::SetPath(folder.string());
    analytics.LogEvent("first_again");
    const auto first = Lines(sdk::DesktopAnalytics::kFileName);
    // Exactly three: the old line and the two events logged while this folder was current. A stray
    // "second_folder" would make four.
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(nlohmann::json::parse(first[0])["name"], "from_the_last_run");
    EXPECT_EQ(nlohmann::json::parse(first[1])["name"], "first_folder");
    EXPECT_EQ(nlohmann::json::parse(first[2])["name"], "first_again");
    std::ifstream in(other / sdk::DesktopAnalytics::kFileName);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(nlohmann::json::parse(line)["name"], "second_folder");
    // A second read must fail, which shows that the other folder received one event and no more.
    EXPECT_FALSE(std::getline(in, line));
}

TEST_F(AnalyticsCrashTest, FakeCrashReportsRecordOnlyWhileCollecting) {
    sdk::FakeCrashReports crash;
    crash.Log("one");
    crash.SetCustomKey("k", "null");
    crash.SetCollectionEnabled(false);
    // Dropped altogether while collection is off, unlike in FakeAnalytics, which keeps such an
    // event with a mark.
    crash.LogException({"boom", ""});
    EXPECT_EQ(crash.logs, (std::vector<std::string>{"one"}));
    EXPECT_EQ(crash.customKeys.at("k"), "null");
    EXPECT_TRUE(crash.exceptions.empty());
}

TEST_F(AnalyticsCrashTest, DependencyCheckAnswersOnTheMainThread) {
    sdk::DesktopServiceFamily desktop;
    sdk::FakeServiceFamily fake;
    // The answer and the status are separate: the answer says when and whether the task completes,
    // the status is the value it then carries. A successful task can therefore still report that
    // the services are unavailable.
    fake.checkAnswer = sdk::ScriptedAnswer::Success(0.5);
    fake.status = sdk::DependencyStatus::UnavailableUpdating;
    auto d = desktop.CheckAndFixDependenciesAsync();
    auto f = fake.CheckAndFixDependenciesAsync();
    // Even with no delay set, the desktop answer must wait for the next frame, so a caller can
    // attach its continuation first.
    EXPECT_FALSE(d.IsCompleted());
    Frames(1);
    ASSERT_TRUE(d.IsCompletedSuccessfully());
    EXPECT_EQ(d.Result(), sdk::DependencyStatus::Available);
    EXPECT_FALSE(f.IsCompleted());
    Seconds(0.6);
    ASSERT_TRUE(f.IsCompletedSuccessfully());
    EXPECT_EQ(sdk::DependencyStatusName(f.Result()), "UnavailableUpdating");
}

TEST_F(AnalyticsCrashTest, AttributionRecordsRevenueOrThrows) {
    sdk::DesktopAttribution desktop;
    // Eight significant digits are more than a float keeps, and six decimals would turn this into
    // 0.001235. The amount must stay a double all the way into the file.
    desktop.RecordCustomRevenue("ad", "USD", 0.0012345678);
    const auto lines = Lines(sdk::DesktopAttribution::kFileName);
    ASSERT_EQ(lines.size(), 1u);
    const auto j = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(j["event"], "ad");
    EXPECT_EQ(j["currency"], "USD");
    EXPECT_DOUBLE_EQ(j["amount"].get<double>(), 0.0012345678);

    sdk::FakeAttribution fake;
    fake.RecordCustomRevenue("ad", "USD", 1.5);
    fake.error = "attribution is down";
    // The throw comes before the revenue is recorded, so the list still holds just the 1.5 from
    // the earlier call.
    EXPECT_THROW(fake.RecordCustomRevenue("ad", "USD", 2.0), std::runtime_error);
    ASSERT_EQ(fake.revenues.size(), 1u);
    EXPECT_DOUBLE_EQ(fake.revenues[0].amount, 1.5);
}

}  // namespace
