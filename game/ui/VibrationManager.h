#pragma once
#include "engine/core/Component.h"

namespace game {

// Haptic pulses while vibration is enabled; the last pulse is kept so the run's pulses can be seen.
class VibrationManager : public engine::Component {
public:
    static inline engine::Ref<VibrationManager> Instance;

    bool vibrationEnabled = true;
    int lastPulseMilliseconds = 0;
    int pulseCount = 0;

    void Awake() override;

    void VibrateLight() { Vibrate(100); }   // a run's start
    void VibrateMedium() { Vibrate(300); }  // the player's death

private:
    void Vibrate(int milliseconds);
};

}  // namespace game
