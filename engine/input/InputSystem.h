#pragma once
#include "engine/core/EngineSystem.h"

namespace engine {

// At the start of every frame: the queued device events become this frame's state, then the
// enabled actions raise their started, performed and canceled events.
class InputSystem : public EngineSystem {
public:
    void OnFrameStart() override;
};

}  // namespace engine
