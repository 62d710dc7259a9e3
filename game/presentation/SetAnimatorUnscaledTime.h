#pragma once
#include "engine/core/Component.h"

namespace game {

// At start, the animator on this object plays on unscaled time, so it runs through a pause.
class SetAnimatorUnscaledTime : public engine::Component {
public:
    void Start() override;
};

}  // namespace game
