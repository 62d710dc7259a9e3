#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace game {

// Remembers the children that hid themselves during a run and shows them again at play-again.
class ChildReactivationManager : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> deactivatedChildren;

    void RegisterDeactivatedChild(engine::GameObject* child);
    void ReactivateAllChildren();
};

}  // namespace game
