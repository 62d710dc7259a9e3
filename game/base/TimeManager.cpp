/*
 * Pauses and resumes through the engine's global time scale, then tells listeners through
 * OnPausedChanged; SetPaused does this for callers that hold no instance.
 */
#include "game/base/TimeManager.h"

#include "engine/core/Singleton.h"
#include "engine/core/Time.h"
#include "game/base/CustomLogger.h"

namespace game {

void TimeManager::Awake() { engine::ClaimSingletonIfEmpty(Instance, this); }

void TimeManager::SetPaused(bool paused, const std::string& caller) {
    TimeManager* time = Instance.get();
    if (!time) {
        CustomLogger::Log(caller, "TimeManager not found; the game is not paused or resumed.");
        return;
    }
    if (paused) time->PauseGame();
    else time->ResumeGame();
}

void TimeManager::PauseGame() {
    engine::Time::SetTimeScale(0.0f);
    isPaused = true;
    // A false result is only logged: the time scale and the flag are already set, so the game is
    // paused either way.
    if (!OnPausedChanged.Raise(true)) CustomLogger::Log("TimeManager", "AudioManager not found; sound effects not muted.");
}

void TimeManager::ResumeGame() {
    // Nothing in this class changes originalTimeScale, so resuming gives 1 whatever scale ran
    // before the pause.
    engine::Time::SetTimeScale(originalTimeScale);
    isPaused = false;
    if (!OnPausedChanged.Raise(false)) CustomLogger::Log("TimeManager", "AudioManager not found; sound effects not unmuted.");
}

}  // namespace game
