#pragma once
#include "engine/core/Component.h"

namespace game {

// Switches one menu object off for a run and back on afterwards.
class SingleObjectActiveController : public engine::Component {
public:
    engine::Ref<engine::GameObject> targetObject;

    void ActivateObject();
    void DeactivateObject();
};

}  // namespace game
