/*
 * Listens to the slider on its own object and turns its value changes into rate-limited haptic
 * ticks.
 */
#include "game/ui/SliderHapticController.h"

#include "engine/core/Time.h"
#include "engine/ui/Slider.h"
#include "game/ui/HapticTick.h"

namespace game {

void SliderHapticController::Awake() {
    slider = GetComponent<engine::Slider>();
    if (!slider) {
        CustomLogger::Log("SliderHapticController", "Slider component not found on " + gameObject()->name());
        return;
    }
    slider->onValueChanged.AddListener([this](float value) { OnValueChanged(value); });
}

void SliderHapticController::OnValueChanged(float) {
    const float now = engine::Time::unscaledTime();
    if (now - lastVibrationTime < vibrationDelay) return;
    // The delay restarts only when HapticTick returns true, so after a false the next change may
    // try again at once.
    if (HapticTick("SliderHapticController")) lastVibrationTime = now;
}

}  // namespace game
