/*
 * Turns the assigned object on or off through its own active flag. With no target set, either call
 * logs a message and changes nothing.
 */
#include "game/playfield/SingleObjectActiveController.h"

#include "game/base/CustomLogger.h"

namespace game {

void SingleObjectActiveController::ActivateObject() {
    if (!targetObject) {
        CustomLogger::Log("SingleObjectActiveController", "No target object assigned!");
        return;
    }
    targetObject->SetActive(true);
}

void SingleObjectActiveController::DeactivateObject() {
    if (!targetObject) {
        CustomLogger::Log("SingleObjectActiveController", "No target object assigned!");
        return;
    }
    targetObject->SetActive(false);
}

}  // namespace game
