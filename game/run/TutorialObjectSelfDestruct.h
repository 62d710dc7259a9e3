#pragma once
#include "engine/core/Component.h"

namespace game {

// Added to the second hint's object at the tap: after lifetime seconds of real time the object
// shrinks away and is destroyed, whether or not the game is paused.
class TutorialObjectSelfDestruct : public engine::Component {
public:
    float lifetime = 3.0f;
    float scaleDownDuration = 0.3f;

    void Start() override;

private:
    engine::Routine ShrinkAndDestroy();
};

}  // namespace game
