#pragma once
#include "engine/core/Component.h"

namespace game {

// Bobs its object up by moveAmount and back down, moveTime seconds each way, from the height it
// was created at.
class VerticalMoveCoroutine : public engine::Component {
public:
    float moveAmount = 1.0f;
    float moveTime = 1.0f;
    float originalY = 0.0f;

    void Awake() override;
    void OnEnable() override;
    // Stops the running bob and starts a new one from originalY.
    void Restart();

private:
    engine::Routine Bob();
    void SetHeight(float y);

    engine::RoutineHandle bob_;
};

}  // namespace game
