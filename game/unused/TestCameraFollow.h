#pragma once
#include "engine/core/Component.h"

namespace game {

// An early camera prototype: behind and above the player at a fixed distance and pitch, turned
// with the player's yaw, looking at it.
class TestCameraFollow : public engine::Component {
public:
    static inline engine::Ref<TestCameraFollow> Instance;

    engine::Ref<engine::GameObject> player;
    float followDistance = 37.0f;
    float pitchAngle = 45.0f;  // degrees

    void Awake() override;
    void LateUpdate() override;
};

}  // namespace game
