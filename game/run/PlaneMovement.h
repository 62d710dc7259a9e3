#pragma once
#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace engine {
class Animator;
}

namespace game {

// Moves the player rig forward along its own facing; once the egg has jumped in, the egg's
// animation speed follows the rig's speed.
class PlaneMovement : public engine::Component {
public:
    float speed = 12.0f;
    engine::Ref<engine::Animator> eggAnimator;
    float animationSpeedMultiplier = 0.05f;
    bool eggJumped = false;
    engine::Vector3 initialPosition{0.0f};
    engine::Quaternion initialRotation{1, 0, 0, 0};
    float initialAnimatorSpeed = 1.0f;

    void Awake() override;
    void Update() override;

    void SetSpeed(float newSpeed) { speed = newSpeed; }
    void SetEggJumped(bool hasJumped) { eggJumped = hasJumped; }
    void ResetToInitial();
};

}  // namespace game
