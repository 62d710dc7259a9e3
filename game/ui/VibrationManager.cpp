#include "game/ui/VibrationManager.h"

#include <string>

#include "engine/core/Singleton.h"
#include "engine/platform/PlatformBridge.h"
#include "game/base/CustomLogger.h"
#include "game/progression/SaveManager.h"

namespace game {

namespace {
constexpr const char* kCaller = "VibrationManager";
}

void VibrationManager::Awake() {
    if (!engine::ClaimSingleton(Instance, this)) return;
    // The save manager loaded its file in its own creation callback, which came first.
    if (SaveManager::Instance) vibrationEnabled = SaveManager::Instance->currentSaveData.settings.vibrationEnabled;
}

void VibrationManager::VibrateButton() {
    if (vibrationEnabled) Vibrate(40);
}

void VibrationManager::VibrateLight() {
    if (vibrationEnabled) Vibrate(100);
}

void VibrationManager::VibrateMedium() {
    if (vibrationEnabled) Vibrate(300);
}

void VibrationManager::VibrateHard() {
    if (vibrationEnabled) Vibrate(600);
}

void VibrationManager::Vibrate(std::int64_t milliseconds) {
    lastPulseMilliseconds = milliseconds;
    ++pulseCount;
    CustomLogger::Log(kCaller, "Vibration triggered for " + std::to_string(milliseconds) + "ms");
    if (!engine::PlatformBridge::Current().IsPermissionGranted(engine::PlatformBridge::kVibratePermission)) {
        CustomLogger::Log(kCaller, "HAPTIC: Android vibration permission NOT granted!");
        return;
    }
    CustomLogger::Log(kCaller, "HAPTIC: Android vibration permission granted.");
    AndroidVibrate(milliseconds);
}

// The bridge holds no per-call objects, so there is nothing to release; a failure inside it
// reaches the caller of the pulse.
void VibrationManager::AndroidVibrate(std::int64_t milliseconds) {
    engine::PlatformBridge& bridge = engine::PlatformBridge::Current();
    if (!bridge.HasVibrator()) {
        CustomLogger::Log(kCaller, "HAPTIC: Android vibrator object is null!");
        return;
    }
    bridge.Vibrate(milliseconds);
    CustomLogger::Log(kCaller, "HAPTIC: Android vibration triggered.");
}

}  // namespace game
