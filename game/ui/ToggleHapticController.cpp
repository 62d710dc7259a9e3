/*
 * Subscribes to the toggle in Awake, or logs and stays idle if there is none.
 */
#include "game/ui/ToggleHapticController.h"

#include "engine/ui/Toggle.h"
#include "game/ui/HapticTick.h"

namespace game {

void ToggleHapticController::Awake() {
    toggle = GetComponent<engine::Toggle>();
    if (!toggle) {
        CustomLogger::Log("ToggleHapticController", "Toggle component not found on " + gameObject()->name());
        return;
    }
    toggle->onValueChanged.AddListener([this](bool isOn) { OnValueChanged(isOn); });
}

// There is no minimum delay between ticks, so HapticTick's result is not needed.
void ToggleHapticController::OnValueChanged(bool) { HapticTick("ToggleHapticController"); }

}  // namespace game
