#pragma once
#include "engine/core/Component.h"

namespace game {

// Lets a finger spin the model about its own up axis: any drag anywhere on the screen turns it,
// also while the game is paused.
class AnimalRotationController : public engine::Component {
public:
    void Update() override;

    float rotationSpeed = 9.0f;
};

}  // namespace game
