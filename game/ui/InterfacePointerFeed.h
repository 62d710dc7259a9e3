#pragma once
#include "engine/core/Component.h"

namespace game {

// Hands the primary touch (the mouse on desktop) to the interface each frame, so buttons take
// taps. The interface reads it at the start of the next frame.
class InterfacePointerFeed : public engine::Component {
public:
    void Update() override;
};

}  // namespace game
