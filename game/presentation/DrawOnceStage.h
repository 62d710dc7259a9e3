#pragma once
#include "engine/core/Component.h"

namespace game {

// A stage whose cameras each draw one picture into their textures when it starts; then the stage
// switches itself off, and the pictures stay as they were drawn.
class DrawOnceStage : public engine::Component {
public:
    void Start() override;
};

}  // namespace game
