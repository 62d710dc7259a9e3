/*
 * Checks where a log line ends up and what is masked in it. CustomLogger is driven against scenes
 * with and without a release controller and a telemetry controller, while a console capture and a
 * fake crash service record what arrives. Further tests cover duplicate controllers, whose losers
 * must be gone after one frame, and the masking of keys and identifiers. The masking tests change
 * settings shared by the whole process and therefore reload them at the end.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Redact.h"
#include "engine/core/Scene.h"
#include "engine/platform/AppSettings.h"
#include "game/base/CustomLogger.h"
#include "game/base/EnableChildrenIfTesting.h"
#include "game/base/ReleaseController.h"
#include "game/services/GameTelemetryController.h"
#include "sdk/common/ScopedService.h"
#include "sdk/crash/FakeCrashReports.h"
#include "tests/support/LogCapture.h"

using namespace game;

namespace {

// One row of the table below. isRelease means something only with a controller, and crashReporting
// only with telemetry; otherwise SetUp never reads them.
struct Switches {
    bool controller;
    bool isRelease;
    bool telemetry;
    bool crashReporting;
};

// Builds the scene that a row describes, leaving out the object of any controller the row switches
// off, so that a missing controller is tested as well as one that is switched off.
class LoggingTest : public ::testing::TestWithParam<Switches> {
protected:
    void SetUp() override {
        const Switches p = GetParam();
        engine.LoadScene([p](engine::Scene& s) {
            if (p.controller) s.CreateGameObject("Release")->AddComponent<ReleaseController>()->isRelease = p.isRelease;
            if (p.telemetry)
                s.CreateGameObject("Telemetry")->AddComponent<GameTelemetryController>()->crashReportingEnabled =
                    p.crashReporting;
        });
    }
    // Members are destroyed in reverse order: the engine and its components go first, then the
    // slot, then the fake, so nothing torn down with the scene can reach a crash service that is
    // already gone.
    sdk::FakeCrashReports crash;
    sdk::ScopedService<sdk::CrashReports> crashSlot{crash};
    engine::Engine engine;
};

// The expected lines are derived from the switches and compared whole, so an extra line fails as
// well as a missing one. With telemetry present, crash reporting off and no release, the console
// must hold the line itself and then the notice that it was not sent, while the crash log stays
// empty.
TEST_P(LoggingTest, LineGoesToConsoleAndCrashLogByReleaseSwitchAndTelemetry) {
    const Switches p = GetParam();
    testsupport::LogCapture console;
    CustomLogger::Log("Caller", "");
    // Without a controller the build counts as no release, whatever isRelease says.
    const bool release = p.controller && p.isRelease;
    std::vector<std::string> expectedConsole;
    if (!release) expectedConsole.push_back("[Caller] ");  // the trailing blank stays
    if (p.telemetry && !p.crashReporting && !release)
        expectedConsole.push_back("[GameTelemetryController] Crash reporting disabled; log '[Caller] ' not sent.");
    std::vector<std::string> got;
    for (const auto& l : console.lines) got.push_back(l.text);
    EXPECT_EQ(got, expectedConsole);
    // The release switch plays no part here: it silences the console but not the crash log.
    if (p.telemetry && p.crashReporting) {
        EXPECT_EQ(crash.logs, std::vector<std::string>{"[Caller] "});
    } else {
        EXPECT_TRUE(crash.logs.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(ByReleaseAndTelemetry, LoggingTest,
                         ::testing::Values(Switches{false, false, false, true},  // no controller: console only
                                           Switches{true, false, false, true},   // switch off acts like none
                                           Switches{true, true, false, true},    // release, no telemetry: nowhere
                                           Switches{true, true, true, true},     // release: crash log only
                                           Switches{false, false, true, true},   // console and crash log
                                           Switches{false, false, true, false},  // crash reporting off: two lines
                                           Switches{true, true, true, false}));  // release and off: nothing

// Two telemetry controllers are loaded but only one may forward, or each line would reach the
// crash log twice. Once the survivor is destroyed too, logging must still work and simply send
// nothing there.
TEST(LoggingLifetimeTest, OnlyTheLivingTelemetryGateForwardsLines) {
    sdk::FakeCrashReports crash;
    sdk::ScopedService<sdk::CrashReports> crashSlot{crash};
    engine::Engine engine;
    engine::GameObject* second = nullptr;
    engine.LoadScene([&](engine::Scene& s) {
        s.CreateGameObject("Telemetry")->AddComponent<GameTelemetryController>();
        second = s.CreateGameObject("Telemetry 2");
        second->AddComponent<GameTelemetryController>();  // loses the claim and is destroyed
    });
    // The frame lets the destruction of the losing controller take effect before the first line is
    // logged.
    engine.Step(1.0 / 60);
    CustomLogger::Log("Caller", "while it lives");
    EXPECT_EQ(crash.logs, std::vector<std::string>{"[Caller] while it lives"}) << "one gate, one copy of the line";
    engine::Destroy(GameTelemetryController::Instance->gameObject());
    engine.Step(1.0 / 60);
    CustomLogger::Log("Caller", "after it is gone");
    // Still the one line from before, so the second was not forwarded.
    EXPECT_EQ(crash.logs.size(), 1u);
}

// Both settings are run, each in an engine of its own. The second controller always holds the
// opposite switch, so if it won the claim, IsRelease would give the wrong answer and not pass by
// chance.
TEST(ReleaseControllerTest, SecondControllerDestroysItsOwnObjectAndChildrenFollowTheSwitch) {
    for (bool release : {true, false}) {
        engine::Engine engine;
        engine::GameObject* testing = nullptr;
        engine.LoadScene([&](engine::Scene& s) {
            s.CreateGameObject("First")->AddComponent<ReleaseController>()->isRelease = release;
            s.CreateGameObject("Second")->AddComponent<ReleaseController>()->isRelease = !release;
            testing = s.CreateGameObject("Debug");
            testing->AddComponent<EnableChildrenIfTesting>();
            engine::GameObject* child = s.CreateGameObject("Child", testing->transform());
            // Child and grandchild both start inactive, so a child found active after the frame
            // was enabled by the component, and a grandchild found active would show that it
            // reached too deep.
            child->SetActive(false);
            engine::GameObject* grandChild = s.CreateGameObject("GrandChild", child->transform());
            grandChild->SetActive(false);
        });
        // The capture starts after the scene is loaded, so the component's line has to be written
        // during the step below.
        testsupport::LogCapture log;
        engine.Step(1.0 / 60);
        EXPECT_EQ(ReleaseController::Instance->name(), "First");
        EXPECT_EQ(engine.scene().Find("Second"), nullptr);
        EXPECT_EQ(ReleaseController::IsRelease(), release);
        engine::Transform* child = testing->transform()->GetChild(0);
        EXPECT_EQ(child->gameObject()->activeSelf(), !release);
        EXPECT_FALSE(child->GetChild(0)->gameObject()->activeSelf()) << "grandchildren keep their own state";
        const char* line = release ? "[EnableChildrenIfTesting] Skipped enabling children of 'Debug' (not in testing mode)."
                                   : "[EnableChildrenIfTesting] Enabled all children of 'Debug' (testing mode).";
        EXPECT_EQ(log.Contains(line), !release) << "the skip line goes only to the crash log in a release build";
    }
}

}  // namespace

namespace {

// The guard keeps what it searches for between lines: a changed key and a new identifier must
// still be masked from the next line on.
TEST(LoggerGuardTest, FollowsChangedSettingsAndNewIdentifiers) {
    // Builds settings that hold nothing but the given cloud key.
    auto keys = [](const std::string& cloud) {
        return engine::AppSettings(nlohmann::json{{"cloudSave", {{"apiKey", cloud}}}});
    };
    engine::AppSettings::SetCurrent(keys("first-cloud-key"));
    // A masked value keeps its first four characters, then three stars and its full length:
    // "first-cloud-key" has 15 characters and becomes firs***(15).
    EXPECT_EQ(CustomLogger::Masked("k first-cloud-key"), "k firs***(15)");
    engine::AppSettings::SetCurrent(keys("second-cloud-key"));
    EXPECT_EQ(CustomLogger::Masked("k second-cloud-key"), "k seco***(16)");
    // The same text is masked once before it is registered, so a search list kept from this call
    // would miss it afterwards.
    EXPECT_EQ(CustomLogger::Masked("late-identifier-1"), "late-identifier-1");
    CustomLogger::RegisterIdentifier("late-identifier-1");
    EXPECT_EQ(CustomLogger::Masked("id late-identifier-1"), "id late***(17)");
    // The settings are shared by the process, so the made-up key must not stay current for later
    // tests.
    engine::AppSettings::Reload();
}

}  // namespace

namespace {

// Where guarded values overlap or repeat, the leftmost occurrence is masked first, and at one
// position the longer value wins.
TEST(LoggerGuardTest, MasksOverlappingAndRepeatedValuesLeftToRight) {
    // The three identifiers are chosen to collide: "qwerty" begins "qwertyui", and "rtyuio" starts
    // inside both of them.
    engine::AppSettings::SetCurrent(engine::AppSettings(nlohmann::json{{"cloudSave", {{"apiKey", "zzzz-key-zzzz"}}}}));
    CustomLogger::RegisterIdentifier("qwerty");
    CustomLogger::RegisterIdentifier("rtyuio");
    CustomLogger::RegisterIdentifier("qwertyui");
    // The expected masks come from the masking function itself, so the table checks only which
    // parts of a line are replaced, not what a mask looks like.
    const std::string qwertyui = engine::MaskIdentifier("qwertyui"), qwerty = engine::MaskIdentifier("qwerty"),
                      rtyuio = engine::MaskIdentifier("rtyuio"), key = engine::MaskIdentifier("zzzz-key-zzzz");
    // In "qwertyuio" both "qwerty" and "qwertyui" match at position 0; the longer wins and leaves
    // "o", and "rtyuio" at position 3 is not masked because its letters are already used. In
    // "qwertqwerty!" the first five letters match nothing and stay, and the search still finds
    // "qwerty" at position 5.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"nothing to hide", "nothing to hide"},
        {"qwertyui", qwertyui},
        {"qwertyg", qwerty + "g"},
        {"xxrtyuioqwerty", "xx" + rtyuio + qwerty},
        {"qwertyuio", qwertyui + "o"},
        {"qwertqwerty!", "qwert" + qwerty + "!"},
        {"k=zzzz-key-zzzz, id=rtyuiortyuio", "k=" + key + ", id=" + rtyuio + rtyuio},
        {"qwert", "qwert"},
    };
    for (const auto& [line, masked] : cases) EXPECT_EQ(CustomLogger::Masked(line), masked) << line;
    engine::AppSettings::Reload();
}

}  // namespace
