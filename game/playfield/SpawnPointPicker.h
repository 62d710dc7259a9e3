#pragma once
#include <functional>

#include "engine/math/Types.h"
#include "game/playfield/GroundRect.h"

namespace game {

// The spawners' candidate-point loop: points of the spawn area outside the inner area, drawn
// until one is not rejected (the camera's safe zone) or the candidates run out.
class SpawnPointPicker {
public:
    // The first point that rejected does not refuse, else the last one drawn; the origin when
    // candidates is not positive. Points are in the frame of the two rectangles.
    static engine::Vector3 Pick(const GroundRect& spawnArea, const GroundRect& innerArea, int candidates,
                                const std::function<bool(const engine::Vector3&)>& rejected);
};

}  // namespace game
