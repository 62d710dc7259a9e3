#pragma once
#include <vector>

#include "engine/core/Scene.h"

namespace game {

// The farmyard obstacles of the field: hay bales, crates, barrels, fences, rocks, trees, picnic
// tables and pumpkins. Each carries ObstacleSettings and solid colliders on the obstacle layer.
// Templates are drawn evenly, so each pool (3 x its weight) must hold one template's share of the
// fullest field either camera asks for: the main menu's view asks for 280 obstacles, the run's for
// 161, and while the field moves from one to the other up to about 310 are out, 40 of one
// template; pools of 60 leave head-room. The tall pine, kept further out, lingers longer and
// gets more.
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
