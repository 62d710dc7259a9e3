#pragma once
#include "engine/core/Component.h"

namespace engine {
class Animator;
}

namespace game {

// An early prototype of the rig's movement: straight along its own forward axis.
class TestPlaneMovement : public engine::Component {
public:
    static inline engine::Ref<TestPlaneMovement> Instance;

    float speed = 7.0f;  // units per second
    engine::Ref<engine::Animator> eggAnimator;

    void Awake() override;
    void Update() override;

    void SetSpeed(float newSpeed) { speed = newSpeed; }
};

}  // namespace game
