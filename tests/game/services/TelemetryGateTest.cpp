#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/services/CrashReportTester.h"
#include "game/services/GameTelemetryController.h"
#include "game/services/GlobalExceptionHandler.h"
#include "sdk/analytics/FakeAnalytics.h"
#include "sdk/common/ScopedService.h"
#include "sdk/crash/FakeCrashReports.h"
#include "tests/support/LogCapture.h"

using namespace game;

namespace {

class TelemetryGateTest : public ::testing::Test {
protected:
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
    sdk::FakeAnalytics analytics;
    sdk::FakeCrashReports crash;
    sdk::ScopedService<sdk::Analytics> analyticsSlot{analytics};
    sdk::ScopedService<sdk::CrashReports> crashSlot{crash};
    engine::Engine engine;
    CrashReportTester* tester = nullptr;
};

TEST_F(TelemetryGateTest, EventsPassWhileOnAndAreDroppedWithOneLineWhileOff) {
    Build(true, true);
    GameTelemetryController::Instance->LogEvent("game_ended", {{"time_survived", 12.5}, {"score", 30}});
    ASSERT_EQ(analytics.events.size(), 1u);
    EXPECT_EQ(analytics.events[0].parameters[1].value, sdk::AnalyticsParameter::Value(std::int64_t{30}));
    GameTelemetryController::Instance->analyticsEnabled = false;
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
    EXPECT_THROW(tester->ForceCrash(), std::runtime_error);
    EXPECT_EQ(crash.logs, std::vector<std::string>{"Forcing a test crash."}) << crash.logs.front();
    engine::Debug::LogException("it broke", "  at somewhere\n");
    ASSERT_EQ(crash.exceptions.size(), 1u);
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
    EXPECT_EQ(log.lines[1].text.rfind("[GameTelemetryController] Crash reporting disabled; log '", 0), 0u);
    GameTelemetryController::Instance->crashReportingEnabled = true;
    GameTelemetryController::Instance->SetCrashReportCustomKey("level", std::nullopt);
    GameTelemetryController::Instance->SetCrashReportCustomKey("count", "3");
    EXPECT_EQ(crash.customKeys["level"], "null");
    EXPECT_EQ(crash.customKeys["count"], "3");
}

TEST_F(TelemetryGateTest, ReloadedSceneKeepsTheFirstControllerAndItsSwitches) {
    Build(false, true);
    GameTelemetryController* first = GameTelemetryController::Instance.get();
    engine.RequestSceneReload();
    engine.RunFrames(2);
    EXPECT_EQ(GameTelemetryController::Instance.get(), first);
    EXPECT_FALSE(first->analyticsEnabled);
    EXPECT_EQ(engine.scene().FindObjectsOfType<GameTelemetryController>().size(), 1u);
}

}  // namespace
