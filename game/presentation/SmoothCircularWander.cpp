/*
 * Turns the heading by a small random amount each frame and steps along it in the parent's space.
 * Start picks a random first heading; angle is the source, and currentDirection is derived from it
 * after each change.
 */
#include "game/presentation/SmoothCircularWander.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace game {

void SmoothCircularWander::Start() {
    angle = engine::Random::Range(0.0f, 360.0f);
    SetDirectionFromAngle();
}

void SmoothCircularWander::SetDirectionFromAngle() {
    const float a = angle * engine::Mathf::Deg2Rad;
    currentDirection = engine::Vector3(std::cos(a), 0.0f, std::sin(a));
}

void SmoothCircularWander::Update() {
    const float dt = engine::Time::deltaTime();
    angle += engine::Random::Range(-1.0f, 1.0f) * directionChangeSpeed * dt;
    SetDirectionFromAngle();

    const engine::Vector3 local = transform()->localPosition();
    const engine::Vector3 next = local + currentDirection * moveSpeed * dt;
    // The height counts towards this length too, as the whole local position is measured.
    if (glm::length(next) <= moveRadius) {
        transform()->SetLocalPosition(next);
        return;
    }
    // Outside the radius: straight back towards the parent's origin until the heading fits again.
    const float distance = glm::length(local);
    // The heading goes on turning while its steps are refused. At the origin there is no inward
    // direction, so the object stays put and nothing is divided by zero.
    if (distance > 0.0f) transform()->SetLocalPosition(local - local / distance * (moveSpeed * dt));
}

}  // namespace game
