#pragma once
#include "engine/core/Component.h"

namespace game {

// Drifts about its parent's origin with a slowly turning heading, staying within moveRadius.
class SmoothCircularWander : public engine::Component {
public:
    float moveRadius = 5.0f;
    float moveSpeed = 2.0f;
    float directionChangeSpeed = 1.0f;  // degrees per second
    engine::Vector3 currentDirection{1.0f, 0.0f, 0.0f};
    float angle = 0.0f;

    void Start() override;
    void Update() override;

private:
    void SetDirectionFromAngle();
};

}  // namespace game
