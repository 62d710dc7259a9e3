/*
 * Hooks a haptic tick to the click event of the button found in Awake; without a button it logs
 * that once and stays idle.
 */
#include "game/ui/ButtonHapticController.h"

#include "engine/ui/Button.h"
#include "game/ui/HapticTick.h"

namespace game {

void ButtonHapticController::Awake() {
    button = GetComponent<engine::Button>();
    if (!button) {
        CustomLogger::Log("ButtonHapticController", "Button component not found on " + gameObject()->name());
        return;
    }
    button->onClick.AddListener([this] { OnClicked(); });
}

void ButtonHapticController::OnClicked() { HapticTick("ButtonHapticController"); }

}  // namespace game
