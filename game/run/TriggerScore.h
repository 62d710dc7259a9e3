#pragma once
#include "engine/core/Component.h"
#include "engine/physics/LayerMask.h"

namespace game {

// The yolk pick-up: the player touching it scores its value and it goes back to the pool.
class TriggerScore : public engine::Component {
public:
    int scoreValue = 10;
    engine::LayerMask triggerLayerMask;

    void OnTriggerEnter(engine::Collider& other) override;

private:
    // Shrinks the pick-up away and removes it; nothing starts it in the game.
    engine::Routine ShrinkAndRemove();
};

}  // namespace game
