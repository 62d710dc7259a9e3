#pragma once
#include "engine/core/Component.h"

namespace game {

// An early steering prototype: holding a touch off the screen's centre turns the target yaw by
// up to maxRotationSpeed degrees a frame (at the edge); the yaw follows it smoothly. Unlike the
// game's steering it neither stops for a pause nor skips presses over the interface.
class TestSmoothSwipeRotation : public engine::Component {
public:
    float maxRotationSpeed = 1.12f;  // degrees per frame at the screen edge
    float smoothTime = 0.33f;
    float targetYRotation = 0.0f;
    float currentYVelocity = 0.0f;
    float initialYRotation = 0.0f;

    void Start() override;
    void Update() override;

    void SetMaxRotationSpeed(float newSpeed) { maxRotationSpeed = newSpeed; }
    void SetSmoothTime(float newSmoothTime) { smoothTime = newSmoothTime; }
    void ResetRotation();
};

}  // namespace game
