/*
 * Listens to the engine's log while the component is enabled and passes exceptions, with their
 * stack trace joined on a new line, to the telemetry controller, which decides whether they are
 * sent.
 */
#include "game/services/GlobalExceptionHandler.h"

#include "game/services/GameTelemetryController.h"

namespace game {

void GlobalExceptionHandler::OnEnable() {
    logLines_ = engine::Debug::logMessageReceived().Subscribe(
        [this](const std::string& text, const std::string& stack, engine::LogType type) { HandleLog(text, stack, type); });
}

void GlobalExceptionHandler::OnDisable() { logLines_.Reset(); }

void GlobalExceptionHandler::HandleLog(const std::string& logString, const std::string& stackTrace,
                                       engine::LogType type) {
    // Lines of other types are dropped, and so is an exception logged while no telemetry
    // controller exists.
    if (type != engine::LogType::Exception) return;
    if (GameTelemetryController* telemetry = GameTelemetryController::Instance.get())
        telemetry->CrashReportLogException(logString + "\n" + stackTrace);
}

}  // namespace game
