#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"

namespace engine {
class RectTransform;
}

namespace game {

// Spins interface elements (and optionally one more transform) at a fixed rate on real time, so
// they keep turning while the game is paused.
class RotateUIElements : public engine::Component {
public:
    std::vector<engine::Ref<engine::RectTransform>> uiElements;
    engine::Vector3 rotationSpeed{0.0f, 0.0f, 90.0f};  // degrees per second about each own axis
    bool autoPopulate = false;
    engine::Ref<engine::Transform> extraTransform;

    void Start() override;
    void Update() override;
};

}  // namespace game
