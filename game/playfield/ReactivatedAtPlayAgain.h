#pragma once
#include "engine/core/Component.h"

namespace game {

// On a child of the starting objects that switches itself off during a run (a grow or shrink
// patch once rolled over): whenever it goes off, it is listed with its parent's reactivation
// manager, so that play-again brings it back with the starting objects.
class ReactivatedAtPlayAgain : public engine::Component {
public:
    void OnDisable() override;
};

}  // namespace game
