#pragma once
#include "engine/core/Component.h"

namespace game {

// Hides its object whenever the object is switched on, telling the parent's
// ChildReactivationManager first so that play-again can show it again.
class AutoDeactivateOnInvisible : public engine::Component {
public:
    void OnEnable() override;
};

}  // namespace game
