#pragma once
// Internal to engine/physics.
#include <cstdint>

#include "engine/core/GameObject.h"

namespace engine {

// That no enabled component of an object has a stay callback (of triggers, or of collisions), as
// found at the object's count of component enables. Only an enable can add a component with the
// callback, so it holds until the count moves; the step then skips the walk over its components.
struct StayQuiet {
    std::uint64_t object = 0;  // instance id of the object found quiet; 0: none yet
    std::uint32_t enables = 0;

    bool Holds(const GameObject* go) const { return object == go->GetInstanceID() && enables == go->componentEnables(); }
    void Note(const GameObject* go) {
        object = go->GetInstanceID();
        enables = go->componentEnables();
    }
};

}  // namespace engine
