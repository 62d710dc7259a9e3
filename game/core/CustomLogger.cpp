/*
 * Builds each line once for two independent outputs: the release switch silences only the console,
 * while a live telemetry controller gets the line in either build.
 */
#include "game/core/CustomLogger.h"

#include "engine/core/Log.h"
#include "game/core/ReleaseController.h"
#include "game/services/GameTelemetryController.h"

namespace game {

void CustomLogger::Log(const std::string& caller, const std::string& message) {
    const std::string line = "[" + caller + "] " + message;
    if (!ReleaseController::IsRelease()) engine::Debug::Log(line);
    if (GameTelemetryController* telemetry = GameTelemetryController::Instance.get()) telemetry->CrashReportLog(line);
}

}  // namespace game
