#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class RectTransform;
class Slider;
}  // namespace engine

namespace game {

// Turns the slider's handle with the value: upright at 0, 70 degrees clockwise at 1 and beyond.
class SliderHandleRotation : public engine::Component {
public:
    static constexpr float kFullTurnDegrees = 70.0f;

    engine::Ref<engine::Slider> slider;

    void Start() override;

private:
    void Apply(float value);

    engine::Ref<engine::RectTransform> rectTransform;
};

}  // namespace game
