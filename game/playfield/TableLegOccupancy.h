#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace game {

// Marks an obstacle that stands on legs: it takes a 3 x 3 block of cells around each leg rather
// than the cells of its whole bounds, so small things fit between the legs.
class TableLegOccupancy : public engine::Component {
public:
    // The legs, children of the obstacle; every entry must be set.
    std::vector<engine::Transform*> legTransforms;
};

}  // namespace game
