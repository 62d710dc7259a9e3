#pragma once
#include "engine/core/Component.h"

namespace game {

// How many animation variants the object's animator offers; scene data only.
class AnimationRandomizerCountGetter : public engine::Component {
public:
    int animationCount = 3;
};

}  // namespace game
