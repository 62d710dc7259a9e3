#pragma once
#include "engine/core/Component.h"

namespace game {

// A trigger zone that asks the egg for a grow or shrink step when the player touches it.
class TriggerScaler : public engine::Component {
public:
    bool increaseSize = true;
    float scaleAmount = 0.5f;

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
