/*
 * Turns the object about its Y axis by the horizontal movement of the primary touch.
 */
#include "game/ui/AnimalRotationController.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace game {

void AnimalRotationController::Update() {
    if (!engine::Input::touchscreenPresent()) return;
    const engine::TouchState& touch = engine::Input::primaryTouch();
    if (!touch.isPressed) return;
    // A delta of 10 at speed 9 in a frame of 0.02 s gives 1.8 degrees.
    const float degrees = touch.delta.x * rotationSpeed * engine::Time::unscaledDeltaTime();
    if (degrees != 0.0f) transform()->Rotate(engine::Vector3(0.0f, degrees, 0.0f));
}

}  // namespace game
