#pragma once
#include <cstdint>

#include "engine/core/Component.h"

namespace game {

// Haptic pulses of four fixed lengths, each only while vibration is enabled: 40 ms for interface
// controls, 100 ms at a run's start, 300 ms at the egg's death and 600 ms (no caller). The switch
// follows the saved setting from creation on; the settings panel writes it.
class VibrationManager : public engine::Component {
public:
    static inline engine::Ref<VibrationManager> Instance;

    bool vibrationEnabled = true;
    // The last pulse asked for while enabled, and how many were, whatever the device answered.
    std::int64_t lastPulseMilliseconds = 0;
    int pulseCount = 0;

    void Awake() override;

    void VibrateButton();  // controls; the settings panel when vibration is switched on
    void VibrateLight();   // a run's start
    void VibrateMedium();  // the egg's death
    void VibrateHard();    // no caller in the game
    // Inverts the switch without saving it.
    void ToggleVibration() { vibrationEnabled = !vibrationEnabled; }

private:
    void Vibrate(std::int64_t milliseconds);
    void AndroidVibrate(std::int64_t milliseconds);
};

}  // namespace game
