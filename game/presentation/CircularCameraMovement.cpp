/*
 * Keeps the camera on a sphere around the target, described by a radius and two angles in radians.
 * Start derives them from the authored pose; later movement changes the angles and calls Place to
 * turn them into a position and a view. The draggingEnabled flag holds off Update's drags and idle
 * turn while a coroutine or the top view owns the angles, and inert disables movement when Start
 * finds no usable orbit.
 */
#include "game/presentation/CircularCameraMovement.h"

#include <cmath>

#include "engine/core/Singleton.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "game/base/CustomLogger.h"

namespace game {

namespace {
constexpr const char* kCaller = "CircularCameraMovement";
}

void CircularCameraMovement::Awake() { engine::ClaimSingletonIfEmpty(Instance, this); }

void CircularCameraMovement::Start() {
    if (!target) {
        CustomLogger::Log(kCaller, "Target not assigned. Please assign a target transform.");
        inert = true;
        return;
    }
    const engine::Vector3 d = transform()->position() - target->transform()->position();
    radius = glm::length(d);
    if (!(radius > 0.0f)) {
        // A camera standing on its focus has no direction to orbit in.
        CustomLogger::Log(kCaller, "The camera stands on its target; orbit radius is zero.");
        inert = true;
        return;
    }
    // An offset of (0, 3, 4) gives radius 5, a heading of 90 degrees and a height angle of about
    // 37 degrees.
    horizontalAngle = std::atan2(d.z, d.x);
    // Rounding can carry the ratio slightly past 1, where asin returns NaN, hence the clamp.
    verticalAngle = std::asin(engine::Mathf::Clamp(d.y / radius, -1.0f, 1.0f));
    initialHorizontalAngle = horizontalAngle;
    initialVerticalAngle = verticalAngle;
    cachedVerticalAngle = verticalAngle;
    lastInputTime = engine::Time::time();
    Place();
}

void CircularCameraMovement::Place() {
    if (inert) return;
    const engine::Vector3 focus = target->transform()->position();
    const float h = horizontalAngle, v = verticalAngle;
    // The inverse of the angles taken in Start: cos(v) narrows the horizontal circle as the camera
    // climbs.
    transform()->SetPosition(focus + radius * engine::Vector3(std::cos(v) * std::cos(h), std::sin(v), std::cos(v) * std::sin(h)));
    transform()->LookAt(focus);
}

void CircularCameraMovement::Update() {
    if (inert || !draggingEnabled) return;
    const float now = engine::Time::time();
    const float dt = engine::Time::deltaTime();
    engine::Vector2 movement;
    // The squared length is compared, so the threshold is a movement of 0.00001. A finger resting
    // on the screen counts as idle.
    if (ReadDrag(movement) && glm::dot(movement, movement) >= 1e-10f) {
        lastInputTime = now;
        // Only sideways movement turns the camera, though a vertical drag also restarts the idle
        // delay.
        horizontalAngle += movement.x * dragSpeed * dt;
        Place();
        return;
    }
    if (now - lastInputTime >= idleActivationDelay) {
        horizontalAngle += idleRotationSpeed * dt;
        Place();
    }
}

bool CircularCameraMovement::ReadDrag(engine::Vector2& movement) const {
    movement = engine::Vector2(0.0f);
    if (!engine::Input::touchscreenPresent()) return false;
    const engine::TouchState& touch = engine::Input::primaryTouch();
    if (!touch.isPressed) return false;
    movement = touch.delta;
    return true;
}

void CircularCameraMovement::MoveToInitialTransform() {
    if (inert) return;
    StartCoroutine(Return());
}

void CircularCameraMovement::SetToTopView() {
    if (inert) return;
    // A repeated call must not store the top view itself as the height to return to, or Descend
    // would stay at the top.
    if (std::fabs(verticalAngle - kTopViewAngle) > 0.01f) cachedVerticalAngle = verticalAngle;
    // Just short of vertical: at radius 55 about 0.1 of horizontal distance remains, so the
    // heading still shows in the position.
    verticalAngle = kTopViewAngle;
    Place();
    draggingEnabled = false;
}

void CircularCameraMovement::StartTransition() {
    if (inert) return;
    draggingEnabled = false;
    StartCoroutine(Descend());
}

// Backdates the last input by 100 seconds, well past the default delay of 5, so the idle turn
// begins at the next Update that has dragging enabled and no drag.
void CircularCameraMovement::ForceIdleRotation() { lastInputTime = engine::Time::time() - 100.0f; }

engine::Routine CircularCameraMovement::Descend() {
    float elapsed = 0.0f;
    const float start = verticalAngle;
    while (elapsed < transitionDuration) {
        elapsed += engine::Time::deltaTime();
        verticalAngle = start + (cachedVerticalAngle - start) * engine::Mathf::Clamp01(elapsed / transitionDuration);
        Place();
        co_await engine::NextFrame{};
    }
    // Sets the height by itself when the duration is zero and the loop is skipped. The heading is
    // not changed by the descent.
    verticalAngle = cachedVerticalAngle;
    Place();
    draggingEnabled = true;
}

engine::Routine CircularCameraMovement::Return() {
    draggingEnabled = false;
    float elapsed = 0.0f;
    const float startV = verticalAngle;
    const float startDeg = horizontalAngle * engine::Mathf::Rad2Deg;
    const float targetDeg = initialHorizontalAngle * engine::Mathf::Rad2Deg;
    while (elapsed < returnDuration) {
        elapsed += engine::Time::deltaTime();
        // Clamped, so the last frame of the glide lands on the start heading instead of past it.
        const float t = engine::Mathf::Clamp01(elapsed / returnDuration);
        // Finds the shorter way round: from 350 to 10 degrees the remainder is -340, adding 360
        // gives 20, and the camera turns 20 degrees forward instead of 340 back. Whole turns
        // gathered by idling drop out as well.
        float delta = std::fmod(targetDeg - startDeg, 360.0f);
        if (delta < 0.0f) delta += 360.0f;
        if (delta > 180.0f) delta -= 360.0f;
        horizontalAngle = (startDeg + t * delta) * engine::Mathf::Deg2Rad;
        verticalAngle = startV + (initialVerticalAngle - startV) * t;
        Place();
        co_await engine::NextFrame{};
    }
    // The glide may end a whole number of turns away from the start value; assigning it brings the
    // stored angle back to the original.
    horizontalAngle = initialHorizontalAngle;
    verticalAngle = initialVerticalAngle;
    Place();
    draggingEnabled = true;
}

}  // namespace game
