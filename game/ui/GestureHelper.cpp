/*
 * A tap has to meet both limits, and a value exactly on a limit still passes.
 */
#include "game/ui/GestureHelper.h"

#include <glm/geometric.hpp>

namespace game {

bool GestureHelper::IsTap(const engine::Vector2& startPos, const engine::Vector2& endPos, float duration) {
    return duration <= tapMaxDuration && glm::distance(startPos, endPos) <= tapMaxMovement;
}

}  // namespace game
