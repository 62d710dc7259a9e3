/*
 * Drives the telemetry controller, the exception handler and the logger against fake analytics and
 * crash-report services, and checks what gets out under each switch. Build loads a scene whose
 * controller starts with the given switches, and tests then call the controller or write log lines
 * and read the fakes. With a switch off, the call leaves a console notice instead of reaching the
 * service. The later tests check that ids and keys go out masked and that analytics collection
 * waits for the dependency check.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/platform/AppSettings.h"
#include "game/base/CustomLogger.h"
#include "game/services/AnalyticsServiceManager.h"
#include "game/diagnostics/CrashReportTester.h"
#include "game/services/GameTelemetryController.h"
#include "game/services/GlobalExceptionHandler.h"
#include "sdk/analytics/FakeAnalytics.h"
#include "sdk/app/FakeServiceFamily.h"
#include "sdk/common/ScopedService.h"
#include "sdk/crash/FakeCrashReports.h"
#include "tests/support/LogCapture.h"

using namespace game;

namespace {

class TelemetryGateTest : public ::testing::Test {
protected:
    // The loader copies both switches, so it stays valid for a scene reload after Build has
    // returned. Both are set before the first frame runs.
    void Build(bool analytics, bool crashReporting) {
        engine.LoadScene([=, this](engine::Scene& s) {
            auto* t = s.CreateGameObject("Telemetry")->AddComponent<GameTelemetryController>();
            t->analyticsEnabled = analytics;
            t->crashReportingEnabled = crashReporting;
            engine::GameObject* handler = s.CreateGameObject("Handler");
            handler->AddComponent<GlobalExceptionHandler>();
            tester = handler->AddComponent<CrashReportTester>();
        });
        engine.Step(1.0 / 60);
    }
    // Declaration order matters: the slots need the fakes to exist, and the engine, declared after
    // them, is destroyed first, while the services are still in place.
    sdk::FakeAnalytics analytics;
    sdk::FakeCrashReports crash;
    sdk::ScopedService<sdk::Analytics> analyticsSlot{analytics};
    sdk::ScopedService<sdk::CrashReports> crashSlot{crash};
    engine::Engine engine;
    // Belongs to the scene built last; null until Build has run.
    CrashReportTester* tester = nullptr;
};

TEST_F(TelemetryGateTest, EventsPassWhileOnAndAreDroppedWithOneLineWhileOff) {
    Build(true, true);
    GameTelemetryController::Instance->LogEvent("game_ended", {{"time_survived", 12.5}, {"score", 30}});
    ASSERT_EQ(analytics.events.size(), 1u);
    // Variant equality compares the held type as well as the number, so this also proves that the
    // score travels as a 64-bit integer and not as a floating-point value.
    EXPECT_EQ(analytics.events[0].parameters[1].value, sdk::AnalyticsParameter::Value(std::int64_t{30}));
    GameTelemetryController::Instance->analyticsEnabled = false;
    // Capturing starts after Build and the first event, so the single line expected below can only
    // come from the dropped event.
    testsupport::LogCapture log;
    GameTelemetryController::Instance->LogEvent("game_started", {});
    EXPECT_EQ(analytics.events.size(), 1u);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].text, "[GameTelemetryController] [Analytics Disabled] Event 'game_started' not logged.");
}

TEST_F(TelemetryGateTest, OnlyExceptionLinesBecomeOneCrashReportEach) {
    Build(true, true);
    engine::Debug::LogWarning("a warning");
    engine::Debug::LogError("an error");
    EXPECT_TRUE(crash.exceptions.empty());
    // The exception is caught right here and never logged as one, so it adds no report: the count
    // below stays at one, from LogException alone.
    EXPECT_THROW(tester->ForceCrash(), std::runtime_error);
    EXPECT_EQ(crash.logs, std::vector<std::string>{"Forcing a test crash."}) << crash.logs.front();
    engine::Debug::LogException("it broke", "  at somewhere\n");
    ASSERT_EQ(crash.exceptions.size(), 1u);
    // Message and stack trace are joined by a line break into one report.
    EXPECT_EQ(crash.exceptions[0].message, "it broke\n  at somewhere\n");
}

TEST_F(TelemetryGateTest, CrashReportingOffGivesNoticesAndSendsNothing) {
    Build(true, false);
    testsupport::LogCapture log;
    GameTelemetryController::Instance->SetCrashReportCustomKey("level", std::nullopt);
    GameTelemetryController::Instance->CrashReportLogException("oops");
    EXPECT_TRUE(crash.customKeys.empty());
    EXPECT_TRUE(crash.exceptions.empty());
    // Each notice goes through the logger, whose line comes back as a "not sent" notice.
    ASSERT_EQ(log.lines.size(), 4u);
    // Two calls with two lines each make the four. Index 1 is the echo of the first notice, and
    // rfind with position 0 tests only the start of the text.
    EXPECT_EQ(log.lines[1].text.rfind("[GameTelemetryController] Crash reporting disabled; log '", 0), 0u);
    GameTelemetryController::Instance->crashReportingEnabled = true;
    GameTelemetryController::Instance->SetCrashReportCustomKey("level", std::nullopt);
    GameTelemetryController::Instance->SetCrashReportCustomKey("count", "3");
    // An absent value is sent as the text "null", so the key still shows up in the report.
    EXPECT_EQ(crash.customKeys["level"], "null");
    EXPECT_EQ(crash.customKeys["count"], "3");
}

TEST_F(TelemetryGateTest, ReloadedSceneKeepsTheFirstControllerAndItsSwitches) {
    Build(false, true);
    GameTelemetryController* first = GameTelemetryController::Instance.get();
    engine.RequestSceneReload();
    // The reload is only requested above; it takes place while these frames run.
    engine.RunFrames(2);
    EXPECT_EQ(GameTelemetryController::Instance.get(), first);
    EXPECT_FALSE(first->analyticsEnabled);
    // The reloaded scene brings a controller of its own, so a count of one means that the newcomer
    // has gone.
    EXPECT_EQ(engine.scene().FindObjectsOfType<GameTelemetryController>().size(), 1u);
}

// The guard where every line passes: an id or key in a logged line, an exception, a custom key or
// an event parameter leaves as its mask, whichever way it goes out.
TEST_F(TelemetryGateTest, IdentifiersAndKeysLeaveOnlyAsTheirMasks) {
    const std::string deviceId = "5eb63bbbe01eeed0";
    const std::string cloudKey = "c2VjcmV0LWNsb3VkLWtleQ==";
    const std::string deskKey = "0123456789abcdef0123456789abcdef";
    // The test never registers the two keys: the logger finds them in the current settings, which
    // therefore have to be in place before anything is logged.
    engine::AppSettings::SetCurrent(engine::AppSettings(
        nlohmann::json{{"cloudSave", {{"apiKey", cloudKey}}}, {"supportDesk", {{"apiKey", deskKey}}}}));
    // A mask keeps the first four characters and the length, so this id of 16 characters becomes
    // 5eb6***(16).
    CustomLogger::RegisterIdentifier(deviceId);
    CustomLogger::RegisterIdentifier("abc");  // too short to guard: ordinary words stay readable
    for (bool crashReporting : {true, false}) {
        SCOPED_TRACE(crashReporting ? "crash reporting on" : "crash reporting off");
        analytics.events.clear();
        // Assigned in place, so the slot still refers to the same object, and the second pass
        // starts with empty records.
        crash = {};
        Build(true, true);
        // The first controller survives the reload of the second pass: its switch is set here.
        GameTelemetryController::Instance->crashReportingEnabled = crashReporting;
        testsupport::LogCapture console;
        CustomLogger::Log("CloudSaveManager", "Android Device ID: " + deviceId);
        // Two keys in one line must both be masked, while the short word beside them stays as it
        // is.
        CustomLogger::Log("Caller", "keys " + cloudKey + "/" + deskKey + ", abc");
        engine::Debug::LogException("no user for " + deviceId, "  at somewhere\n");
        GameTelemetryController::Instance->SetCrashReportCustomKey("device", deviceId);
        GameTelemetryController::Instance->LogEvent("probe", {{"who", deviceId}, {"n", 3}});

        // Gathers the text from every outlet used above, so one loop can search all of it for the
        // raw values.
        std::vector<std::string> sent;
        for (const auto& l : console.lines) sent.push_back(l.text);
        for (const auto& l : crash.logs) sent.push_back(l);
        for (const auto& e : crash.exceptions) sent.push_back(e.message);
        for (const auto& [k, v] : crash.customKeys) sent.push_back(k + "=" + v);
        // Only text parameters are collected; get_if passes over the number in "n".
        for (const auto& e : analytics.events)
            for (const auto& p : e.parameters)
                if (auto* text = std::get_if<std::string>(&p.value)) sent.push_back(*text);
        for (const std::string& text : sent) {
            for (const std::string& secret : {deviceId, cloudKey, deskKey})
                EXPECT_EQ(text.find(secret), std::string::npos) << text;
        }
        EXPECT_TRUE(console.Contains("[CloudSaveManager] Android Device ID: 5eb6***(16)"));
        EXPECT_TRUE(console.Contains("[Caller] keys c2Vj***(24)/0123***(32), abc"));
        if (crashReporting) {
            EXPECT_EQ(crash.logs.front(), "[CloudSaveManager] Android Device ID: 5eb6***(16)");
            ASSERT_EQ(crash.exceptions.size(), 1u);
            EXPECT_EQ(crash.exceptions[0].message.rfind("no user for 5eb6***(16)\n", 0), 0u);
            EXPECT_EQ(crash.customKeys["device"], "5eb6***(16)");
        } else {
            // The "not sent" notice quotes the line it replaces, so the quote has to carry the
            // mask too.
            EXPECT_TRUE(console.Contains("log '[CloudSaveManager] Android Device ID: 5eb6***(16)' not sent."));
        }
        // The analytics switch is on in both passes, so the event goes out whatever the
        // crash-report switch says.
        ASSERT_EQ(analytics.events.size(), 1u);
        EXPECT_EQ(analytics.events[0].parameters[0].value, sdk::AnalyticsParameter::Value(std::string("5eb6***(16)")));
    }
    // The current settings are shared by the whole process, so the test's keys are dropped again.
    engine::AppSettings::Reload();
}

// Collection starts only on a service family whose check reports its dependencies available.
TEST_F(TelemetryGateTest, AnalyticsCollectionFollowsTheDependencyCheck) {
    // The answer says whether the check itself completes, the status what it reports; the last two
    // fields are the expected outcome.
    struct Case {
        const char* name;
        sdk::ScriptedAnswer answer;
        sdk::DependencyStatus status;
        bool collecting;
        const char* line;
    };
    // The last case reports Available although its check fails, which shows that a failed check
    // outweighs the status.
    const Case cases[] = {
        {"available", sdk::ScriptedAnswer::Success(), sdk::DependencyStatus::Available, true,
         "Service family initialised for analytics (dependency status: Available)."},
        {"missing", sdk::ScriptedAnswer::Success(), sdk::DependencyStatus::UnavailableMissing, false,
         "Service family dependencies not available (UnavailableMissing); analytics collection stays off."},
        {"check fails", sdk::ScriptedAnswer::Failure("no play services"), sdk::DependencyStatus::Available, false,
         "Service family dependency check failed: no play services; analytics collection stays off."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sdk::FakeServiceFamily family;
        family.checkAnswer = c.answer;
        family.status = c.status;
        // The family has to be in its slot before the scene loads, because the manager runs its
        // check from there.
        sdk::ScopedService<sdk::ServiceFamily> familySlot(family);
        analytics.collectionSwitches.clear();
        testsupport::LogCapture log;
        engine.LoadScene([](engine::Scene& s) { s.CreateGameObject("Analytics")->AddComponent<AnalyticsServiceManager>(); });
        engine.RunFrames(3);
        // Compares the whole list: the manager sets the switch exactly once per case, and turns
        // collection off explicitly instead of leaving it untouched.
        EXPECT_EQ(analytics.collectionSwitches, std::vector<bool>{c.collecting});
        EXPECT_TRUE(log.Contains("[AnalyticsServiceManager] " + std::string(c.line)));
    }
}

}  // namespace
