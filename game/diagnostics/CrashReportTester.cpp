/*
 * Throws a runtime_error out of ForceCrash on each call; the log line before it is written only
 * when a telemetry controller exists.
 */
#include "game/diagnostics/CrashReportTester.h"

#include <stdexcept>

#include "game/services/GameTelemetryController.h"

namespace game {

void CrashReportTester::ForceCrash() {
    if (GameTelemetryController* telemetry = GameTelemetryController::Instance.get())
        telemetry->CrashReportLog("Forcing a test crash.");
    throw std::runtime_error("A test crash was triggered from the crash report tester.");
}

}  // namespace game
