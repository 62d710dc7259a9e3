/*
 * Awake finds the drop-down on the component's own object and subscribes to its value change; a
 * new choice and a forwarded click both end in the same HapticTick call.
 */
#include "game/ui/DropdownHapticController.h"

#include "engine/ui/Dropdown.h"
#include "game/ui/HapticTick.h"

namespace game {

void DropdownHapticController::Awake() {
    dropdown = GetComponent<engine::Dropdown>();
    // Without a drop-down nothing is subscribed.
    if (!dropdown) {
        CustomLogger::Log("DropdownHapticController", "Dropdown component not found on " + gameObject()->name());
        return;
    }
    dropdown->onValueChanged.AddListener([this](int index) { OnValueChanged(index); });
}

void DropdownHapticController::OnValueChanged(int) { HapticTick("DropdownHapticController"); }

void DropdownHapticController::OnPointerClick(engine::PointerEventData&) { HapticTick("DropdownHapticController"); }

}  // namespace game
