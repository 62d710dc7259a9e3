#pragma once

#include "engine/core/EngineSystem.h"

namespace engine {

// Advances every enabled Animator once a frame, after Update, by scaled or unscaled time as
// each animator's update mode says.
class AnimatorSystem : public EngineSystem {
public:
    void OnAfterUpdate() override;
};

} // namespace engine
