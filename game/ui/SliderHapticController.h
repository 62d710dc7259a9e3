#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Slider;
}

namespace game {

// A 40 ms tick while the slider on its own object moves, at most one per vibrationDelay seconds
// of real time (so also while the game is paused).
class SliderHapticController : public engine::Component {
public:
    float vibrationDelay = 0.1f;

    void Awake() override;

private:
    void OnValueChanged(float value);

    engine::Ref<engine::Slider> slider;
    float lastVibrationTime = 0.0f;
};

}  // namespace game
