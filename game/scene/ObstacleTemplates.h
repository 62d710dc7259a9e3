#pragma once
#include <vector>

#include "engine/core/Scene.h"

namespace game {

// The farmyard obstacles of the field: hay bales, crates, barrels, fences, rocks, trees, picnic
// tables and pumpkins. Each carries ObstacleSettings and solid colliders on the obstacle layer;
// templates are drawn evenly, so each pool (3 x its weight) holds more than one template's share
// of the field at the run camera; the tall pine, kept further out, lingers longer and gets more.
class ObstacleTemplates {
public:
    static std::vector<engine::Prefab> All();

    static engine::Prefab HayBale();
    static engine::Prefab RoundBale();
    static engine::Prefab Haystack();
    static engine::Prefab Crate();
    static engine::Prefab Barrel();
    static engine::Prefab Fence();
    static engine::Prefab Rock();
    static engine::Prefab AppleTree();
    static engine::Prefab PineTree();
    static engine::Prefab PicnicTable();
    static engine::Prefab Pumpkin();
};

}  // namespace game
