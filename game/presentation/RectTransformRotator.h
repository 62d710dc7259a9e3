#pragma once
#include "engine/core/Component.h"

namespace engine {
class RectTransform;
}

namespace game {

// Spins an interface element about an axis of its own space.
class RectTransformRotator : public engine::Component {
public:
    engine::Ref<engine::RectTransform> targetRectTransform;
    engine::Vector3 rotationAxis{0.0f, 0.0f, 1.0f};
    float rotationSpeed = 100.0f;  // degrees per second

    void Update() override;
};

}  // namespace game
