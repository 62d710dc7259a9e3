/*
 * Moves the object at constant speed towards a target and picks the next one on coming within 0.1
 * units. Start and OnEnable both go through Begin, so enabling the component again centres the
 * disc on wherever the object then stands.
 */
#include "game/presentation/RandomXMovement.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace game {

void RandomXMovement::Start() { Begin(); }

void RandomXMovement::OnEnable() { Begin(); }

void RandomXMovement::Begin() {
    startPosition = transform()->position();
    ChooseNewTarget();
}

void RandomXMovement::ChooseNewTarget() {
    // Around the start point, never around where the object happens to be.
    const engine::Vector2 p = engine::Random::insideUnitCircle();
    // The circle's y becomes world z, so the height stays that of the start point.
    targetPosition = startPosition + engine::Vector3(p.x * moveRadius, 0.0f, p.y * moveRadius);
}

void RandomXMovement::Update() {
    const engine::Vector3 current = transform()->position();
    const engine::Vector3 toTarget = targetPosition - current;
    const float distance = glm::length(toTarget);
    const float step = moveSpeed * engine::Time::deltaTime();
    // Landing on the target when the step would reach it prevents overshoot, and the zero test
    // prevents a division by zero.
    const engine::Vector3 next = distance <= step || distance == 0.0f ? targetPosition : current + toTarget / distance * step;
    transform()->SetPosition(next);
    if (glm::length(targetPosition - next) < 0.1f) ChooseNewTarget();
}

}  // namespace game
