#include "game/run/PlaneMovement.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "game/run/GameDifficultyManager.h"

namespace game {

void PlaneMovement::Awake() {
    initialPosition = transform()->position();
    initialRotation = transform()->rotation();
    if (eggAnimator) initialAnimatorSpeed = eggAnimator->speed;
}

void PlaneMovement::Update() {
    const float multiplier = GameDifficultyManager::Instance ? GameDifficultyManager::Instance->planeSpeedMultiplier : 1.0f;
    const float v = speed * multiplier;
    transform()->Translate(engine::kVectorForward * (v * engine::Time::deltaTime()), engine::Space::Self);
    if (eggAnimator && eggJumped) eggAnimator->speed = v * animationSpeedMultiplier;
}

void PlaneMovement::ResetToInitial() {
    transform()->SetPositionAndRotation(initialPosition, initialRotation);
    eggJumped = false;
    if (eggAnimator) eggAnimator->speed = initialAnimatorSpeed;
}

}  // namespace game
