#include "game/ui/VibrationManager.h"

#include "engine/core/Singleton.h"
#include "engine/platform/PlatformBridge.h"
#include "game/progression/SaveManager.h"

namespace game {

void VibrationManager::Awake() {
    if (!engine::ClaimSingleton(Instance, this)) return;
    if (SaveManager::Instance) vibrationEnabled = SaveManager::Instance->currentSaveData.settings.vibrationEnabled;
}

void VibrationManager::Vibrate(int milliseconds) {
    if (!vibrationEnabled) return;
    lastPulseMilliseconds = milliseconds;
    ++pulseCount;
    engine::PlatformBridge::Current().Vibrate(milliseconds);
}

}  // namespace game
