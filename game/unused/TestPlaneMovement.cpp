/*
 * Moves its object forward each frame, scaled by frame time, and ties the animation rate to the
 * speed.
 */
#include "game/unused/TestPlaneMovement.h"

#include "engine/anim/Animator.h"
#include "engine/core/Singleton.h"
#include "engine/core/Time.h"

namespace game {

void TestPlaneMovement::Awake() { engine::ClaimSingletonIfEmpty(Instance, this); }

void TestPlaneMovement::Update() {
    transform()->SetPosition(transform()->position() + transform()->forward() * (speed * engine::Time::deltaTime()));
    // Speed 7 gives a rate of 0.35.
    if (eggAnimator) eggAnimator->speed = speed * 0.05f;
}

}  // namespace game
