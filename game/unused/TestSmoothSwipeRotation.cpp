/*
 * Turns its object by touch: Update shifts a target yaw while a finger is down and eases the
 * actual yaw towards it every frame.
 */
#include "game/unused/TestSmoothSwipeRotation.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/render/Screen.h"

namespace game {

void TestSmoothSwipeRotation::Start() {
    engine::Input::EnableTouchTracking();
    initialYRotation = targetYRotation = transform()->eulerAngles().y;
}

void TestSmoothSwipeRotation::Update() {
    if (engine::Input::touchscreenPresent() && engine::Input::primaryTouch().isPressed) {
        const float half = static_cast<float>(engine::Screen::width()) * 0.5f;
        // On a 1000 pixel wide screen a touch at 750 adds 1.12 x 250 / 500 = 0.56 degrees this
        // frame.
        if (half > 0.0f) targetYRotation += maxRotationSpeed * (engine::Input::primaryTouch().position.x - half) / half;
    }
    engine::Vector3 euler = transform()->eulerAngles();
    euler.y = engine::Mathf::SmoothDampAngle(euler.y, targetYRotation, currentYVelocity, smoothTime,
                                             engine::Time::deltaTime());
    transform()->SetEulerAngles(euler);
}

void TestSmoothSwipeRotation::ResetRotation() {
    // Target and velocity are reset too, or the next Update would swing away again.
    targetYRotation = initialYRotation;
    currentYVelocity = 0.0f;
    engine::Vector3 euler = transform()->eulerAngles();
    euler.y = initialYRotation;
    transform()->SetEulerAngles(euler);
}

}  // namespace game
