#pragma once
#include "engine/core/Component.h"

namespace game {

// Wanders between random targets on a disc of moveRadius around the point it started from.
class RandomXMovement : public engine::Component {
public:
    float moveRadius = 5.0f;
    float moveSpeed = 2.0f;
    engine::Vector3 startPosition{0.0f};
    engine::Vector3 targetPosition{0.0f};

    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    void Begin();
    void ChooseNewTarget();
};

}  // namespace game
