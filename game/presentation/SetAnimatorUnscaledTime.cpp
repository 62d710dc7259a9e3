/*
 * Sets the update mode once, in Start, and does nothing without an animator.
 */
#include "game/presentation/SetAnimatorUnscaledTime.h"

#include "engine/anim/Animator.h"

namespace game {

void SetAnimatorUnscaledTime::Start() {
    if (auto* animator = GetComponent<engine::Animator>()) animator->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
}

}  // namespace game
