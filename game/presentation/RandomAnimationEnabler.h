#pragma once
#include "engine/core/Component.h"

namespace engine {
class Animator;
}

namespace game {

// Each enable picks animation variant 2 or 3 ("RandomChoice") and fires "RandomizeTrigger".
class RandomAnimationEnabler : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;

    void Awake() override;
    void OnEnable() override;
};

}  // namespace game
