#pragma once
#include "engine/core/Component.h"

namespace game {

// Kept for the objects that carry it; the back key is answered by the pause menu and the terms
// popup, each through its own input map.
class BackButtonHandler : public engine::Component {
public:
    void Start() override {}
};

}  // namespace game
