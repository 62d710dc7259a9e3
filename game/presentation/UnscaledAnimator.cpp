/*
 * Switches the animator on its own object to unscaled time in Awake, so a pause of scaled time
 * does not stop it, and logs when there is none.
 */
#include "game/presentation/UnscaledAnimator.h"

#include "engine/anim/Animator.h"
#include "game/base/CustomLogger.h"

namespace game {

void UnscaledAnimator::Awake() {
    animator = GetComponent<engine::Animator>();
    if (animator) animator->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
    else CustomLogger::Log("UnscaledAnimator", "No Animator component found on " + gameObject()->name());
}

}  // namespace game
