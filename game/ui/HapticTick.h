#pragma once
#include <string>

#include "game/base/CustomLogger.h"
#include "game/ui/VibrationManager.h"

namespace game {

// The control tick of the haptic components: 40 ms through the manager, or a line naming the
// caller when there is none. Returns whether the manager was there.
inline bool HapticTick(const std::string& caller) {
    if (!VibrationManager::Instance) {
        CustomLogger::Log(caller, "VibrationManager Instance is null!");
        return false;
    }
    VibrationManager::Instance->VibrateButton();
    return true;
}

}  // namespace game
