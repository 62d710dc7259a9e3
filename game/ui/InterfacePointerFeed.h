#pragma once
#include "engine/core/Component.h"

namespace game {

// Hands the primary touch (the mouse on desktop) to the interface each frame, so buttons take
// taps; the interface reads it at the start of the next frame. Typed text, Backspace and Enter go
// to the focused text field, and the program is told whether one has focus (text input on).
class InterfacePointerFeed : public engine::Component {
public:
    void Update() override;
};

}  // namespace game
