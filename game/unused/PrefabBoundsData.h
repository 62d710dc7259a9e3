#pragma once
#include <map>

#include "engine/math/Bounds.h"

namespace game {

// The measured boxes of one template: its own box and the boxes it covers turned about the
// vertical axis in steps of 30 degrees (keys 0, 30, ..., 330).
struct PrefabBoundsData {
    std::map<int, engine::Bounds> yRotatedBounds;
    engine::Bounds baseBounds;  // centre in the template's local coordinates, extents in world units
};

}  // namespace game
