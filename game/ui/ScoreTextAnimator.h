#pragma once
#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace game {

// The short pop of the score text when points are added, on unscaled time.
class ScoreTextAnimator : public engine::Component {
public:
    float popScale = 1.2f;
    float animationDuration = 0.3f;

    void Awake() override;
    void Animate();

private:
    engine::Routine Pop();
    engine::Vector3 originalScale{1.0f};
    engine::RoutineHandle animationCoroutine;
};

}  // namespace game
