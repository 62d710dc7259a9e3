#pragma once
#include "engine/core/Component.h"

namespace engine {
class Animator;
}

namespace game {

// From creation on, the animator on this object plays on unscaled time.
class UnscaledAnimator : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;

    void Awake() override;
};

}  // namespace game
