/*
 * Draws one random point at a time and stops at the first the callback accepts. The result does
 * not say whether it was accepted, so a caller that cares must test it again.
 */
#include "game/playfield/SpawnPointPicker.h"

#include "game/playfield/FieldGeometry.h"

namespace game {

engine::Vector3 SpawnPointPicker::Pick(const GroundRect& spawnArea, const GroundRect& innerArea, int candidates,
                                       const std::function<bool(const engine::Vector3&)>& rejected) {
    engine::Vector3 candidate(0.0f);
    for (int i = 0; i < candidates; ++i) {
        candidate = FieldGeometry::RandomPointOutside(spawnArea, innerArea);
        if (!rejected(candidate)) break;
    }
    return candidate;
}

}  // namespace game
