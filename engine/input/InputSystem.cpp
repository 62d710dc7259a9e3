/*
 * Refreshes device state before evaluating the actions, which would otherwise react one frame
 * late.
 */
#include "engine/input/InputSystem.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputAction.h"

namespace engine {

void InputSystem::OnFrameStart() {
    Input::Update(Time::unscaledTime());
    InputAction::UpdateAll(Time::unscaledTimeAsDouble());
}

}  // namespace engine
